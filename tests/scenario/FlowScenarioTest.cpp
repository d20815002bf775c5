// The game flow through the game binary: play from the menu, a hand-made level, settings
// kept across launches, the back key.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/GameRun.h"
#include "support/Json.h"

namespace {

using testing_support::GameRun;
using testing_support::ReadJson;
using testing_support::TempFolder;

// Runs a script on a seeded headless game with the data folder `data`.
GameRun RunScript(const TempFolder& dir, const std::string& data, const std::string& name, const std::string& script) {
    const std::string path = testing_support::WriteText(dir, name, script);
    return testing_support::RunGame("--headless --seed 11 --data-dir " + data + " --script " + path, dir, name);
}

nlohmann::json Component(const nlohmann::json& dump, const std::string& name, const std::string& type) {
    return testing_support::DumpComponent(dump, name, type);
}

TEST(FlowScenario, PlayFromTheMenuBuildsTheFirstLevel) {
    TempFolder dir;
    std::string dump = dir.path() + "/level.json";
    auto r = RunScript(dir, dir.path() + "/d", "play.txt",
                       "frames 5\n"
                       "tap ButtonPlay\n"
                       "wait-log \"game ready!\" 30\n"
                       "dump " + dump + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = ReadJson(dump);
    auto maze = Component(j, "Main Camera", "MazeGenerator2d");
    ASSERT_TRUE(maze.is_object()) << "no maze generator on the camera";
    EXPECT_EQ(maze["size"], 6);
    EXPECT_EQ(maze["zombies"], 0);
    EXPECT_EQ(maze["keyState"], true);
    auto flow = Component(j, "Main Camera", "MainControl");
    EXPECT_EQ(flow["menu"], false);
    EXPECT_EQ(flow["handMade"], false);
    EXPECT_NE(r.err.find("ButtonPlay"), std::string::npos) << "the tapped button is logged";
}

TEST(FlowScenario, CreateMazeDialogBuildsAHandMadeLevel) {
    TempFolder dir;
    std::string dump = dir.path() + "/level.json";
    auto r = RunScript(dir, dir.path() + "/d", "handmade.txt",
                       "frames 5\n"
                       "tap ButtonSet\n"
                       "seconds 0.5\n"
                       "expect \"Main Camera\" MainControl.setDialog true\n"
                       "expect SizeValue TextMesh.text 6\n"
                       "tap BtnSizeUp\n"
                       "tap BtnSizeUp\n"
                       "tap BtnZombieUp\n"
                       "tap BtnZombieUp\n"
                       "expect SizeValue TextMesh.text 10\n"
                       "expect ZombieValue TextMesh.text 2\n"
                       "tap ButtonPlay\n"
                       "wait-log \"game ready!\" 30\n"
                       "dump " + dump + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = ReadJson(dump);
    auto maze = Component(j, "Main Camera", "MazeGenerator2d");
    EXPECT_EQ(maze["size"], 10);
    EXPECT_EQ(maze["keyState"], true);
    auto flow = Component(j, "Main Camera", "MainControl");
    EXPECT_EQ(flow["zombieCountSet"], 2);
    // The generator places the zombies it was asked for (and counts its field down as
    // it does).
    int enemies = 0;
    for (const auto& o : j["objects"]) enemies += o["tag"] == "Enemy" ? 1 : 0;
    EXPECT_EQ(enemies, 2);
    EXPECT_EQ(flow["handMade"], true);
    EXPECT_EQ(flow["menu"], false);
    EXPECT_EQ(flow["setDialog"], false);
}

TEST(FlowScenario, SettingsStayChangedAfterARelaunch) {
    TempFolder dir;
    std::string data = dir.path() + "/d";
    auto r = RunScript(dir, data, "change.txt",
                       "frames 5\n"
                       "tap ButtonSettings\n"
                       "seconds 0.5\n"
                       "expect SoundValue TextMesh.text On\n"
                       "tap BtnSoundDwn\n"
                       "tap BtnCtrlUp\n"
                       "tap BtnRunUp\n"
                       "expect SoundValue TextMesh.text Off\n"
                       "tap ButtonCancel\n"
                       "seconds 0.5\n"
                       "expect \"Main Camera\" MainControl.setDialog false\n"
                       "quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto prefs = ReadJson(data + "/prefs.json");
    EXPECT_EQ(prefs["Audio"], 0);
    EXPECT_EQ(prefs["ControlType"], 1);
    EXPECT_EQ(prefs["RunButtonSide"], 1);

    r = RunScript(dir, data, "check.txt",
                  "frames 5\n"
                  "tap ButtonSettings\n"
                  "seconds 0.5\n"
                  "expect \"Main Camera\" MainControl.soundOn false\n"
                  "expect \"Main Camera\" MainControl.controlButtons false\n"
                  "expect \"Main Camera\" MainControl.runButtonRight false\n"
                  "expect SoundValue TextMesh.text Off\n"
                  "expect ControlValue TextMesh.text Tilt\n"
                  "expect PadSideValue TextMesh.text Left\n");
    EXPECT_EQ(r.status, 0) << r.err;
    prefs = ReadJson(data + "/prefs.json");
    EXPECT_EQ(prefs["Audio"], 0);
    EXPECT_EQ(prefs["ControlType"], 1);
}

TEST(FlowScenario, BackKeyClosesTheDialogAndLeavesTheMainScreenAlone) {
    TempFolder dir;
    auto r = RunScript(dir, dir.path() + "/d", "back.txt",
                       "frames 5\n"
                       "tap ButtonSet\n"
                       "seconds 0.5\n"
                       "key escape\n"
                       "seconds 0.6\n"
                       "expect \"Main Camera\" MainControl.setDialog false\n"
                       "expect \"Main Camera\" MainControl.menu true\n"
                       "key escape\n"
                       "seconds 0.5\n"
                       "expect \"Main Camera\" MainControl.menu true\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
