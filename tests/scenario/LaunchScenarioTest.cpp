// The game binary driven by scripts: launches counted across runs, exit statuses.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>

#include "support/GameRun.h"
#include "support/Json.h"

namespace {

using testing_support::ReadJson;
using testing_support::RunGame;
using testing_support::TempFolder;

std::string WriteScript(const TempFolder& dir, const std::string& name, const std::string& text) {
    return testing_support::WriteText(dir, name, text);
}

// The arguments of a three-frame run in `data`.
std::string ShortLaunch(const TempFolder& dir, const std::string& data) {
    std::string script = WriteScript(dir, "launch.txt", "frames 3\nquit\n");
    return "--headless --seed 7 --data-dir " + data + " --script " + script;
}

TEST(LaunchScenario, EachRunCountsOneLaunchInTheSameDataFolder) {
    TempFolder dir;
    std::string data = dir.path() + "/data";
    std::string args = ShortLaunch(dir, data);
    ASSERT_EQ(RunGame(args, dir).status, 0);
    EXPECT_EQ(ReadJson(data + "/prefs.json")["SystemCounter"], 2);
    ASSERT_EQ(RunGame(args, dir).status, 0);
    auto prefs = ReadJson(data + "/prefs.json");
    EXPECT_EQ(prefs["SystemCounter"], 3);
    EXPECT_EQ(prefs["counter"], 2);
    EXPECT_EQ(prefs["RateCounter"], 2);
}

TEST(LaunchScenario, LaunchCountersStopAtTheLargestInteger) {
    TempFolder dir;
    std::string data = dir.path() + "/data";
    std::string args = ShortLaunch(dir, data);
    ASSERT_EQ(RunGame(args, dir).status, 0);
    auto prefs = ReadJson(data + "/prefs.json");
    prefs["counter"] = INT_MAX;
    prefs["SystemCounter"] = INT_MAX;
    std::ofstream(data + "/prefs.json") << prefs.dump();
    auto run = RunGame(args, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    prefs = ReadJson(data + "/prefs.json");
    EXPECT_EQ(prefs["counter"], INT_MAX);
    EXPECT_EQ(prefs["SystemCounter"], INT_MAX);
    EXPECT_EQ(prefs["Gold"], 0) << "the profile was kept";
}

TEST(LaunchScenario, DumpListsObjectsInTheDocumentedShape) {
    TempFolder dir;
    std::string dump = dir.path() + "/scene.json";
    std::string script = WriteScript(dir, "dump.txt", "frames 2\ndump " + dump + "\nexpect Menu active true\n");
    auto r = RunGame("--headless --data-dir " + dir.path() + "/d --script " + script, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = ReadJson(dump);
    EXPECT_EQ(j["frame"], 2);
    ASSERT_TRUE(j["objects"].is_array());
    bool sawGlobals = false;
    for (const auto& o : j["objects"]) {
        for (const char* f : {"name", "tag", "layer", "active", "parent", "position", "rotation", "scale", "components"})
            EXPECT_TRUE(o.contains(f)) << f;
        for (const auto& c : o["components"])
            if (c["type"] == "Globals") sawGlobals = c["launchCounter"] == 2;
    }
    EXPECT_TRUE(sawGlobals);
}

TEST(LaunchScenario, BadInputGivesClearErrorsAndExitStatuses) {
    TempFolder dir;
    std::string data = " --data-dir " + dir.path() + "/d";
    struct Case {
        std::string args;
        int status;
        std::string message;
    } cases[] = {
        {"--headless --no-such-option", 2, "unknown option: --no-such-option"},
        {"--headless --seed banana", 2, "bad seed"},
        {"--headless --script " + WriteScript(dir, "bad.txt", "frames 1\nfly away\n"), 2, "script line 2"},
        {"--headless --script " + WriteScript(dir, "badarg.txt", "frames many\n"), 2, "script line 1"},
        {"--headless --script " + WriteScript(dir, "fail.txt", "frames 1\n# comment\nexpect-log \"never said\"\n"), 1,
         "script line 3 failed"},
        {"--headless --script " + WriteScript(dir, "wait.txt", "wait-log \"never\" 0.5\n"), 1, "script line 1 failed"},
        {"--headless --script " + WriteScript(dir, "expect.txt", "expect Menu active false\n"), 1, "expected false"},
        {"--headless --script " + dir.path() + "/missing.txt", 2, "cannot read script"},
    };
    for (const auto& c : cases) {
        auto r = RunGame(c.args + data, dir);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    }
}

TEST(LaunchScenario, FramesOptionEndsTheRun) {
    TempFolder dir;
    auto r = RunGame("--headless --frames 5 --data-dir " + dir.path() + "/d", dir);
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
