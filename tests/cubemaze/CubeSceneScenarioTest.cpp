// The game binary with --scene cube: size checks, the dump, escape, space, a scripted drag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/TestEngine.h"

namespace {

using testing_support::TempFolder;

// The status is the exit code, or -1 when the command did not exit normally; err holds what was
// written to stderr.
struct GameRun {
    int status;
    std::string err;
};

// Runs the game through the shell and waits for it to finish. The arguments are pasted in
// unquoted, so paths in them must not contain spaces. Stderr goes to a file in dir that the next
// run overwrites, and stdout is dropped.
GameRun RunGame(const std::string& args, const TempFolder& dir) {
    const std::string errFile = dir.path() + "/stderr.txt";
    const std::string cmd = std::string(TW_GAME_BINARY) + " " + args + " 2>" + errFile + " >/dev/null";
    const int rc = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream s;
    s << in.rdbuf();
    // The -1 can match neither 0 nor 2, the codes the tests expect, so an abnormal end cannot pass
    // for either.
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, s.str()};
}

// The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
// before the path is handed on. The name is fixed, so a second script in the same folder replaces
// the first.
std::string Script(const TempFolder& dir, const std::string& text) {
    const std::string path = dir.path() + "/script.txt";
    std::ofstream(path) << text;
    return path;
}

// Returns a copy of the first object with that name, or a null value when there is none. Comparing
// a field of that null then fails the check instead of crashing the test.
nlohmann::json Object(const nlohmann::json& dump, const std::string& name) {
    for (const auto& o : dump["objects"])
        if (o["name"] == name) return o;
    return {};
}

TEST(CubeSceneScenario, BadSizesAndScenesAreClearErrors) {
    TempFolder dir;
    struct Case {
        std::string args, message;
    };
    // The sizes sit just outside the range of 2 to 30, or are negative, have trailing letters, are
    // no number, or are too long for 64 bits. The last three cases are options that do not fit
    // together and an unknown scene.
    const Case cases[] = {
        {"--scene cube --cube-size 1", "bad value for --cube-size: 1"},
        {"--scene cube --cube-size 31", "bad value for --cube-size: 31"},
        {"--scene cube --cube-size -4", "bad value for --cube-size: -4"},
        {"--scene cube --cube-size 8x", "bad value for --cube-size: 8x"},
        {"--scene cube --cube-size abc", "bad value for --cube-size: abc"},
        {"--scene cube --cube-size 99999999999999999999", "bad value for --cube-size"},
        {"--cube-size 8", "--cube-size goes with --scene cube"},
        {"--scene sphere", "unknown scene: sphere"},
        {"--scene cube --autoplay", "go with the game scene"},
    };
    for (const Case& c : cases) {
        GameRun r = RunGame("--headless --frames 1 --data-dir " + dir.path() + "/d " + c.args, dir);
        EXPECT_EQ(r.status, 2) << c.args;
        // The message is searched for as a substring, so other output around it does not matter.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }
    // The edges of the range are accepted.
    for (const char* size : {"2", "30"}) {
        GameRun r = RunGame("--headless --frames 1 --data-dir " + dir.path() + "/d --scene cube --cube-size " +
                            std::string(size), dir);
        EXPECT_EQ(r.status, 0) << size << ": " << r.err;
    }
}

TEST(CubeSceneScenario, TheDumpShowsTheDefaultCubeWithItsPiecesCentred) {
    TempFolder dir;
    const std::string dump = dir.path() + "/scene.json";
    // Script is evaluated while the command line is being put together, so the file exists before
    // the game starts. No size is passed, which is what makes this a test of the default.
    GameRun r = RunGame("--headless --seed 4 --data-dir " + dir.path() + "/d --scene cube --script " +
                        Script(dir, "frames 1\nexpect CubeMaze MazeGenerator3d2.endGeneration true\ndump " + dump + "\n"),
                    dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(dump);
    auto j = nlohmann::json::parse(in);
    auto gen = Object(j, "CubeMaze")["components"][0];
    EXPECT_EQ(gen["size"], 8);
    EXPECT_EQ(gen["visPoints"], 512);
    // This is the number of cells in the outer layer: the full 512 less the inner 6 x 6 x 6 = 216,
    // so 296.
    EXPECT_EQ(gen["carvingSteps"], 8 * 8 * 8 - 6 * 6 * 6);
    // With 8 cells the shift is 3.5, so cell (0, 7, 0) becomes (-3.5, 3.5, -3.5). Halves are exact
    // in binary, which allows an exact comparison here.
    EXPECT_EQ(Object(j, "startTemplate(Clone)")["position"], (nlohmann::json{-3.5, 3.5, -3.5}));
    EXPECT_EQ(Object(j, "endTemplate(Clone)")["position"], (nlohmann::json{3.5, -3.5, 3.5}));
    int walls = 0;
    for (const auto& o : j["objects"]) {
        const std::string name = o["name"];
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that takes in the three kinds of wall.
        if (name.rfind("wall", 0) != 0) continue;
        ++walls;
        EXPECT_EQ(o["parent"], "MazeParent");
        EXPECT_EQ(o["tag"], "MazePart");
        for (double v : o["position"]) EXPECT_LE(std::abs(v), 3.5) << name;
    }
    EXPECT_EQ(walls, int(gen["wallsX"]) + int(gen["wallsY"]) + int(gen["wallsZ"]));
}

TEST(CubeSceneScenario, EscapeQuitsAndSpaceSavesAPicture) {
    TempFolder dir;
    const std::string data = dir.path() + "/d", after = dir.path() + "/after.json";
    // The screenshot goes beside the data folder, not into it, so it cannot be mistaken for the
    // picture that space saves. The frames after the key let the save happen before escape.
    GameRun r = RunGame("--headless --data-dir " + data + " --scene cube --cube-size 4 --script " +
                        Script(dir, "seconds 0.5\nscreenshot " + dir.path() + "/shot.png\nkey space\nframes 3\n"
                                    "key escape\nframes 3\ndump " + after + "\n"),
                    dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(after));  // the run ended at escape
    int captures = 0;
    // The comparison adds 0 or 1 per file, so files of other names in the data folder do not
    // disturb the count.
    for (const auto& f : std::filesystem::directory_iterator(data))
        captures += f.path().filename().string().rfind("screencapture_", 0) == 0;
    EXPECT_EQ(captures, 1);
}

TEST(CubeSceneScenario, AScriptedDragTurnsThePieces) {
    TempFolder dir;
    const std::string before = dir.path() + "/before.json", after = dir.path() + "/after.json";
    // The finger moves 150 pixels vertically at constant x, so this covers the other drag
    // direction from a sideways turn. The position is dumped before the press and after the
    // release.
    GameRun r = RunGame("--headless --seed 2 --data-dir " + dir.path() + "/d --scene cube --cube-size 5 --script " +
                        Script(dir, "frames 1\ndump " + before +
                                        "\ntouch-down 0 600 300\nframes 1\ntouch-move 0 600 450\nframes 1\n"
                                        "touch-up 0\nframes 1\ndump " + after + "\n"),
                    dir);
    ASSERT_EQ(r.status, 0) << r.err;
    auto read = [](const std::string& p) {
        std::ifstream in(p);
        return nlohmann::json::parse(in);
    };
    auto b = Object(read(before), "startTemplate(Clone)")["position"];
    auto a = Object(read(after), "startTemplate(Clone)")["position"];
    double moved = 0, rb = 0, ra = 0;
    for (int i = 0; i < 3; ++i) {
        // These are squared lengths, so no root is needed. At size 5 the marker starts at (-2, 2,
        // -2), giving rb = 12, and a pure turn must leave ra at 12 too.
        moved += (double(a[i]) - double(b[i])) * (double(a[i]) - double(b[i]));
        rb += double(b[i]) * double(b[i]);
        ra += double(a[i]) * double(a[i]);
    }
    EXPECT_GT(moved, 1.0);
    EXPECT_NEAR(ra, rb, 1e-3);  // turned about the centre, not moved away from it
}

}  // namespace
