// The game flow through the game binary: play from the menu, a hand-made level, settings
// kept across launches, the back key.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/GameRun.h"
#include "support/Json.h"

namespace {

using testing_support::GameRun;
using testing_support::ReadJson;
using testing_support::TempFolder;

// Runs a script on a seeded headless game with the data folder `data`. House ads never
// fill here: these scripts test the flow, and a full-screen ad would take their taps.
GameRun RunScript(const TempFolder& dir, const std::string& data, const std::string& name, const std::string& script) {
    // The script is stored under `name`, so two launches in one folder pass different names to
    // keep both scripts.
    const std::string path = testing_support::WriteText(dir, name, script);
    return testing_support::RunGame("--headless --seed 11 --ad-fill nofill --data-dir " + data + " --script " + path,
                                    dir, name);
}

nlohmann::json Component(const nlohmann::json& dump, const std::string& name, const std::string& type) {
    return testing_support::DumpComponent(dump, name, type);
}

// The script waits for the ready line before it dumps, so the fields read below describe a built
// level and not the menu.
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
    // Stopping here gives one clear message instead of a separate failure for each field of a
    // missing component.
    ASSERT_TRUE(maze.is_object()) << "no maze generator on the camera";
    EXPECT_EQ(maze["size"], 6);
    EXPECT_EQ(maze["zombies"], 0);
    EXPECT_EQ(maze["keyState"], true);
    auto flow = Component(j, "Main Camera", "MainControl");
    EXPECT_EQ(flow["menu"], false);
    // Both Play buttons lead to a level; this flag tells the menu's own level from one set up in
    // the create-maze dialog.
    EXPECT_EQ(flow["handMade"], false);
    // The game's log arrives on its error stream, which is why the tests search r.err.
    EXPECT_NE(r.err.find("ButtonPlay"), std::string::npos) << "the tapped button is logged";
}

TEST(FlowScenario, CreateMazeDialogBuildsAHandMadeLevel) {
    TempFolder dir;
    std::string dump = dir.path() + "/level.json";
    // Two taps take the size from 6 to 10, so a tap adds 2, while a tap on the zombie button adds
    // 1. The labels are checked before Play and the built maze after it, so a dialog that shows a
    // number without passing it on fails.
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
    // The dump lists the whole scene, so the placed zombies are picked out by their tag.
    for (const auto& o : j["objects"]) enemies += o["tag"] == "Enemy" ? 1 : 0;
    EXPECT_EQ(enemies, 2);
    EXPECT_EQ(flow["handMade"], true);
    EXPECT_EQ(flow["menu"], false);
    // Play must also close the dialog it was tapped in.
    EXPECT_EQ(flow["setDialog"], false);
}

// Two launches share one data folder: the first changes the settings and the second must show
// them. The saved file is read in between, so a failure tells whether saving or loading went
// wrong.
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
    // The stored 1 stands for the choice away from the default: the second launch shows these two
    // as Tilt and Left, with controlButtons and runButtonRight both false.
    EXPECT_EQ(prefs["ControlType"], 1);
    EXPECT_EQ(prefs["RunButtonSide"], 1);

    // The second launch opens with the rate prompt, which holds the menu until answered.
    r = RunScript(dir, data, "check.txt",
                  "seconds 0.4\n"
                  "expect Menu Menu2D.menuState 4\n"
                  "tap ButtonRateLater\n"
                  "seconds 0.5\n"
                  "tap ButtonSettings\n"
                  "seconds 0.5\n"
                  "expect \"Main Camera\" MainControl.soundOn false\n"
                  "expect \"Main Camera\" MainControl.controlButtons false\n"
                  "expect \"Main Camera\" MainControl.runButtonRight false\n"
                  "expect SoundValue TextMesh.text Off\n"
                  "expect ControlValue TextMesh.text Tilt\n"
                  "expect PadSideValue TextMesh.text Left\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // The second launch only looked at the settings, so its own saving must leave the stored
    // values as they were.
    prefs = ReadJson(data + "/prefs.json");
    EXPECT_EQ(prefs["Audio"], 0);
    EXPECT_EQ(prefs["ControlType"], 1);
}

// The first press has a dialog to close; the second finds the bare main screen and must leave it
// standing. The pause after each press lets a closing or wrongly started movement finish before
// the state is checked.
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
    // A failed step ends the game with a status other than 0, so this one check covers the
    // `expect` lines of the script.
    EXPECT_EQ(r.status, 0) << r.err;
}

// ---- Quick second taps and back presses ---------------------------------------------------

// World position of the first object named `name`.
std::vector<float> Position(const nlohmann::json& dump, const std::string& name) {
    // Names may repeat, and the first match in dump order wins. The dump is const, so "objects"
    // must exist in it: looking up a missing key in a const json does not create it.
    for (const auto& o : dump["objects"])
        if (o["name"] == name) return o["position"].get<std::vector<float>>();
    // An empty result means the object was not found; callers test for size 3 before they index.
    return {};
}

// Where `name` stands relative to the main camera.
std::vector<float> FromCamera(const nlohmann::json& dump, const std::string& name) {
    // The camera's own position is taken out, so dumps made at different moments can be compared
    // even when the camera has moved between them.
    auto at = Position(dump, name), cam = Position(dump, "Main Camera");
    if (at.size() != 3 || cam.size() != 3) return {};
    return {at[0] - cam[0], at[1] - cam[1], at[2] - cam[2]};
}

// Counts overlapping matches too, since the search resumes one character after the last hit: "aa"
// is found twice in "aaa".
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// AnyDialogOpen knows only the names listed here, so a new dialog has to be added to be noticed.
const char* const kDialogs[] = {"CreateMazeDialog", "SettingsDialog", "FinalDialog", "DeathDialog", "QuestionDialog"};

// A dialog stands at (0, 0) before the camera exactly while it is open.
bool AnyDialogOpen(const nlohmann::json& dump) {
    // A name missing from the dump is passed over and counts as closed. The comparison with 0 is
    // exact on purpose of the rule above: a dialog that is still sliding is not open yet. Depth is
    // left out, because only the sideways place tells open from closed.
    for (const char* d : kDialogs) {
        auto p = FromCamera(dump, d);
        if (p.size() == 3 && p[0] == 0 && p[1] == 0) return true;
    }
    return false;
}

// The second tap arrives while the first is still being carried out. It must not start another
// level or reach a dialog, and the 10 seconds after the ready line give a late second build time
// to show itself.
TEST(FlowScenario, TwoQuickTapsOnPlayBuildOneLevelAndNothingElse) {
    TempFolder dir;
    std::string dump = dir.path() + "/later.json";
    // A tap takes two frames; the second one lands 0.1 s after the first.
    auto r = RunScript(dir, dir.path() + "/d", "twice.txt",
                       "frames 5\n"
                       "tap ButtonPlay\n"
                       "seconds 0.066\n"
                       "tap ButtonPlay\n"
                       "wait-log \"game ready!\" 30\n"
                       "seconds 10\n"
                       "expect \"Main Camera\" MainControl.handMade false\n"
                       "expect \"Main Camera\" MainControl.menu false\n"
                       "expect \"Main Camera\" MainControl.setDialog false\n"
                       "dump " + dump + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The wait in the script is satisfied by the first ready line, so only the count over the
    // whole log reveals a second build.
    EXPECT_EQ(Count(r.err, "game ready!"), 1) << r.err;
    auto j = ReadJson(dump);
    EXPECT_FALSE(AnyDialogOpen(j));
    // Control2D keeps a handMade flag of its own beside the one in MainControl that the script
    // checks, and the two must agree.
    auto pc = Component(j, "Main Camera", "Control2D");
    EXPECT_EQ(pc["handMade"], false);
    EXPECT_EQ(pc["player"], true);
}

// Each way of asking twice (or of starting twice) on the way to the main screen, then Play:
// the menu stands where it stood at launch and the level is built.
TEST(FlowScenario, AskingTwiceForTheMenuShowsItOnceAndPlayStillWorks) {
    // These pieces end with a pause, so that whatever is joined on next taps a settled screen.
    const std::string play = "tap ButtonPlay\nwait-log \"game ready!\" 30\nseconds 1\n";
    const std::string pause = "tap ButtonOpenMenu\nseconds 0.6\n";
    // Opens the create-maze dialog and raises the zombie count but leaves the dialog open; the
    // case that uses it taps Play itself.
    std::string crowd = "tap ButtonSet\nseconds 0.6\n";
    for (int i = 0; i < 25; ++i) crowd += "tap BtnZombieUp\n";
    struct Case {
        const char* name;
        std::string script;
    } cases[] = {
        {"two Menu taps in the pause dialog", play + pause + "tap ButtonMenu\nseconds 0.066\ntap ButtonMenu\n"},
        {"Start tapped twice in the create-maze dialog, then Menu",
         "tap ButtonSet\nseconds 0.6\ntap ButtonPlay\nseconds 0.066\ntap ButtonPlay\n"
         "wait-log \"game ready!\" 30\nseconds 1\n" + pause + "tap ButtonMenu\n"},
        // 25 zombies in a 6 x 6 maze find the player within seconds.
        {"two back presses in the death dialog",
         crowd + "tap ButtonPlay\nwait-log \"game ready!\" 30\nwait-log \"player killed\" 120\nseconds 1.5\n"
                 "key escape\nseconds 0.066\nkey escape\n"},
    };
    for (const Case& c : cases) {
        // A new folder for each case makes its run a first launch. In a used folder the rate
        // prompt would open and hold the menu before the first dump.
        TempFolder dir;
        std::string fresh = dir.path() + "/fresh.json", back = dir.path() + "/back.json";
        // The first dump is taken before anything is tapped and the second after 3 seconds of
        // rest, so both show a menu standing still. The closing tap on Play proves that the
        // returned menu also takes input, which its position alone would not show.
        auto r = RunScript(dir, dir.path() + "/d", "menu.txt",
                           "frames 5\n"
                           "dump " + fresh + "\n" + c.script +
                           "seconds 3\n"
                           "expect \"Main Camera\" MainControl.menu true\n"
                           "dump " + back + "\n"
                           "tap ButtonPlay\n"
                           "wait-log \"game ready!\" 30\n"
                           "expect \"Main Camera\" MainControl.menu false\n");
        ASSERT_EQ(r.status, 0) << c.name << "\n" << r.err;
        auto f = ReadJson(fresh), b = ReadJson(back);
        for (const char* o : {"MenuGUI", "Title", "BackSprite"}) {
            // Positions are compared relative to the camera, because playing a level may leave the
            // camera somewhere else than at launch.
            auto was = FromCamera(f, o), is = FromCamera(b, o);
            // Stops before the loop below would index an empty vector.
            ASSERT_EQ(was.size(), 3u) << o;
            ASSERT_EQ(is.size(), 3u) << o;
            // The tolerance covers float rounding only; a menu moved in once too often would miss
            // its place by far more.
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(is[k], was[k], 1e-3) << c.name << ": " << o << " axis " << k;
        }
        // The menu can stand in the right place with a dialog still open over it, so that is
        // checked separately.
        EXPECT_FALSE(AnyDialogOpen(b)) << c.name;
    }
}

// MainControl.menu is true both in the pause dialog and on the main screen, so Control2D.freeze is
// checked beside it to tell the pause from play. The pause is left by the back key, by Continue
// and by Menu in turn; since menu is already true at the end, the last press is judged by its log
// line.
TEST(FlowScenario, BackKeyResumesThePauseAndStillOffersToQuitAfterALevel) {
    TempFolder dir;
    auto r = RunScript(dir, dir.path() + "/d", "back.txt",
                       "frames 5\n"
                       "tap ButtonPlay\n"
                       "wait-log \"game ready!\" 30\n"
                       "seconds 1\n"
                       "key escape\n"
                       "seconds 0.6\n"
                       "expect \"Main Camera\" Control2D.freeze true\n"
                       "expect \"Main Camera\" MainControl.menu true\n"
                       // Two presses: the first resumes, the second is the pause key again
                       // only once the dialog has gone.
                       "key escape\n"
                       "key escape\n"
                       "seconds 0.6\n"
                       "expect \"Main Camera\" Control2D.freeze false\n"
                       "expect \"Main Camera\" MainControl.menu false\n"
                       "expect \"Main Camera\" Control2D.player true\n"
                       "tap ButtonOpenMenu\n"
                       "seconds 0.6\n"
                       "tap ButtonContinue\n"
                       "seconds 0.6\n"
                       "expect \"Main Camera\" Control2D.freeze false\n"
                       "expect \"Main Camera\" MainControl.menu false\n"
                       "tap ButtonOpenMenu\n"
                       "seconds 0.6\n"
                       "tap ButtonMenu\n"
                       "seconds 1\n"
                       "expect \"Main Camera\" MainControl.menu true\n"
                       "key escape\n"
                       "wait-log \"back key: quit offered\" 1\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
