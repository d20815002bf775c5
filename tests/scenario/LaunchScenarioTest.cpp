// The game binary driven by scripts: launches counted across runs, exit statuses.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/GameRun.h"
#include "support/Json.h"

namespace {

using testing_support::ReadJson;
using testing_support::RunGame;
using testing_support::TempFolder;

// Drives the game binary through whole launches and checks what they leave behind: exit status,
// error text, the saved prefs.json and scene dumps. A test writes its script into a TempFolder,
// passes it to RunGame and reads the files once the game has ended. Runs that share a data folder
// share its saved state, which the counter tests rely on, so the order of their runs matters. The
// data folder test goes through the shell to change user and environment, and the signal test
// holds a live child that it must wait for itself.
std::string WriteScript(const TempFolder& dir, const std::string& name, const std::string& text) {
    return testing_support::WriteText(dir, name, text);
}

// The arguments of a three-frame run in `data`.
std::string ShortLaunch(const TempFolder& dir, const std::string& data) {
    std::string script = WriteScript(dir, "launch.txt", "frames 3\nquit\n");
    return "--headless --seed 7 --data-dir " + data + " --script " + script;
}

// SystemCounter runs one ahead of the launches and counter keeps level with them: the first run
// leaves SystemCounter at 2, the second leaves it at 3 and counter at 2.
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

// One more launch on top of INT_MAX would overflow a signed int, so the counters have to stay
// where they are. The first run is needed to make a complete prefs file, in which only the two
// counters are then changed.
TEST(LaunchScenario, LaunchCountersStopAtTheLargestInteger) {
    TempFolder dir;
    std::string data = dir.path() + "/data";
    std::string args = ShortLaunch(dir, data);
    ASSERT_EQ(RunGame(args, dir).status, 0);
    auto prefs = ReadJson(data + "/prefs.json");
    prefs["counter"] = INT_MAX;
    prefs["SystemCounter"] = INT_MAX;
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before the game reads it.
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
    // The script has no quit, so the run also has to end by itself once the last command is done.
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
        // The flag takes the result of the comparison, so a Globals component with another count
        // fails the test just as a missing one does.
        for (const auto& c : o["components"])
            if (c["type"] == "Globals") sawGlobals = c["launchCounter"] == 2;
    }
    EXPECT_TRUE(sawGlobals);
}

// Status 2 is for input that cannot be used, such as a bad option, an unreadable script or a line
// that does not parse. Status 1 is for a script that was understood but whose wait or expectation
// failed.
TEST(LaunchScenario, BadInputGivesClearErrorsAndExitStatuses) {
    TempFolder dir;
    std::string data = " --data-dir " + dir.path() + "/d";
    // Several values are valid numbers to a parser and must be refused by range: 1e30 frames do
    // not fit an integer, and a frame time of 1e-50 is above zero as a double but becomes 0 as a
    // float. Script lines are counted with comments included, so the failing third line of
    // fail.txt is reported as 3.
    struct Case {
        std::string args;
        int status;
        std::string message;
    } cases[] = {
        {"--headless --no-such-option", 2, "unknown option: --no-such-option"},
        {"--headless --seed banana", 2, "bad seed"},
        {"--headless --seed nan", 2, "bad seed"},
        {"--headless --frames 1e30", 2, "bad frame count"},
        {"--headless --frames inf", 2, "bad frame count"},
        {"--headless --fixed-dt nan", 2, "bad frame time"},
        {"--headless --fixed-dt 1e-50", 2, "bad frame time"},
        {"--headless --window 1280x", 2, "bad window size"},
        {"--headless --script " + WriteScript(dir, "nan.txt", "wait-log \"x\" nan\n"), 2, "script line 1"},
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

TEST(LaunchScenario, AnUnusableDataFolderEndsTheLaunchWithStatusTwo) {
    TempFolder dir;
    const std::string file = dir.path() + "/a-file";
    std::ofstream(file) << "not a folder";
    const std::string locked = dir.path() + "/locked";
    std::filesystem::create_directory(locked);
    // This replaces the whole mode with read and enter for everyone, so the folder can be opened
    // but nothing can be created in it.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                             std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                             std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    // Root writes anywhere: the permission cases run as nobody.
    const std::string asUser = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const std::string game = std::string(TW_GAME_BINARY) + " --headless --frames 2";
    // The cases put a plain file in the path, give an empty path, or meet a folder closed to
    // writing. The last two give no --data-dir and unset XDG_DATA_HOME, which leaves HOME to
    // decide the default folder.
    struct Case {
        std::string command, message;
    } cases[] = {
        {game + " --data-dir " + file, "data folder " + file},
        {game + " --data-dir " + file + "/inside", "cannot create the data folder"},
        {game + " --data-dir ''", "empty path"},
        {asUser + game + " --data-dir " + locked, "no permission to write in the data folder " + locked},
        {asUser + game + " --data-dir " + locked + "/new", "cannot create the data folder"},
        {"env -u XDG_DATA_HOME HOME=" + file + " " + game, "cannot create the data folder " + file},
        {"env -u XDG_DATA_HOME HOME=" + locked + " " + asUser + game, "cannot create the data folder " + locked},
    };
    const std::string errFile = dir.path() + "/stderr.txt";
    for (const auto& c : cases) {
        int rc = std::system((c.command + " >/dev/null 2>" + errFile).c_str());
        std::ifstream in(errFile);
        std::stringstream err;
        err << in.rdbuf();
        ASSERT_TRUE(WIFEXITED(rc)) << c.command << "\n" << err.str();
        // The shell passes on the game's status. A missing setpriv would give 127 and fail here
        // too.
        EXPECT_EQ(WEXITSTATUS(rc), 2) << c.command << "\n" << err.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.command << "\n" << err.str();
        // Standard library exceptions for such failures commonly say "filesystem error"; the user
        // must get the game's own wording instead.
        EXPECT_EQ(err.str().find("filesystem"), std::string::npos) << c.command << "\n" << err.str();
    }
}

// Taps name their button, so the script holds no pixel positions. The menu flag going false proves
// that the first tap landed in the tall window, and the freeze flag that the second did.
TEST(LaunchScenario, ATallWindowPlaysByScriptedTapsInItsFourByThreeBand) {
    TempFolder dir;
    const std::string shot = dir.path() + "/tall.png";
    std::string script = WriteScript(dir, "tall.txt",
                                     "frames 10\n"
                                     "tap ButtonPlay\n"
                                     "wait-log \"game ready\" 60\n"
                                     "expect \"Main Camera\" MainControl.menu false\n"
                                     "seconds 1\n"
                                     "tap ButtonOpenMenu\n"
                                     "frames 30\n"
                                     "expect \"Main Camera\" Control2D.freeze true\n"
                                     "screenshot " + shot + "\n");
    auto r = RunGame("--headless --seed 3 --window 720x1280 --data-dir " + dir.path() + "/d --script " + script, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("(720 x 1280)"), std::string::npos) << r.err;
}

TEST(LaunchScenario, ATerminationSignalEndsTheRunAfterItsFrame) {
    TempFolder dir;
    const std::string data = dir.path() + "/d";
    // The first frame writes the launch counters; then the game is asked to stop.
    const pid_t pid = testing_support::StartEndlessGame(data);
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Without a handler SIGTERM would kill the process and WIFEXITED would be false, so a normal
    // exit shows that the game caught the signal and left its loop.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadJson(data + "/prefs.json")["counter"], 1);
}

// With no script to say quit, the frame count alone has to stop the game.
TEST(LaunchScenario, FramesOptionEndsTheRun) {
    TempFolder dir;
    auto r = RunGame("--headless --frames 5 --data-dir " + dir.path() + "/d", dir);
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
