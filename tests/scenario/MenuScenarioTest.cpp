// The menu overlays through the game binary: the quit confirmation and the rate prompt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TestEngine.h"

namespace {

using testing_support::TempFolder;

// Drives the menu with small scripts and judges each launch by its exit status and its stderr,
// which RunScript returns together in a Run. The scripts hold most of the checks themselves,
// through their expect lines, so a status of 0 means that they held. Launches made with the same
// TempFolder share one data folder, which lets the rate prompt test follow a profile over three
// launches.
struct Run {
    int status;
    std::string err;
};

// Give each call in a folder its own name, since the script and its ".err" file are both named
// after it and a repeat would overwrite them.
Run RunScript(const TempFolder& dir, const std::string& name, const std::string& script) {
    std::string path = dir.path() + "/" + name;
    // The unnamed stream closes at the end of this statement, so the script is fully on disk
    // before the game opens it.
    std::ofstream(path) << script;
    std::string errFile = path + ".err";
    std::string cmd = std::string(TW_GAME_BINARY) + " --headless --seed 3 --data-dir " + dir.path() + "/d --script " +
                      path + " 2>" + errFile + " >/dev/null";
    int rc = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream s;
    s << in.rdbuf();
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, s.str()};
}

TEST(MenuScenario, QuitConfirmationBlocksTheMenuClosesOnNoAndQuitsOnYes) {
    TempFolder dir;
    // The tap on ButtonPlay comes while the overlay is open, and MainControl.menu staying true
    // shows that no level started. The overlay is opened once by button and once by the escape
    // key, so both ways in are covered.
    auto r = RunScript(dir, "quit.txt",
                       "frames 5\n"
                       "tap ButtonQuit\n"
                       "seconds 0.5\n"
                       "expect Menu Menu2D.menuState 1\n"
                       "expect QuitScreen active true\n"
                       "expect EventSystem active true\n"
                       "expect QuitMessage UILabel.text \"Quit the game?\"\n"
                       "expect Menu Menu2D.clickable true\n"
                       "tap ButtonPlay\n"
                       "seconds 0.5\n"
                       "expect \"Main Camera\" MainControl.menu true\n"
                       "expect Menu Menu2D.menuState 1\n"
                       "tap ButtonQuitNo\n"
                       "seconds 0.5\n"
                       "expect Menu Menu2D.menuState 0\n"
                       "expect QuitScreen active false\n"
                       "expect EventSystem active false\n"
                       "key escape\n"
                       "seconds 0.5\n"
                       "expect QuitScreen active true\n"
                       "tap ButtonQuitYes\n"
                       // Never reached: the game ends on the tap, with status 0.
                       "seconds 2\n"
                       "expect Menu Menu2D.menuState 99\n");
    // If the yes button did not end the game, the script would go on to expect state 99 and fail,
    // so status 0 also proves the quit.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("ButtonPlay"), std::string::npos) << "the tap under the overlay reached the menu";
    // Guards the check above, which would pass on an empty log too.
    EXPECT_NE(r.err.find("Quit"), std::string::npos);
}

TEST(MenuScenario, TheRatePromptComesOnTheSecondLaunchAndLaterPutsItOff) {
    TempFolder dir;
    auto first = RunScript(dir, "one.txt", "frames 5\nexpect Menu Menu2D.menuState 0\nexpect RateScreen active false\n");
    // Stops the test here because the next launch counts as the second only if this one ran
    // properly.
    ASSERT_EQ(first.status, 0) << first.err;
    auto second = RunScript(dir, "two.txt",
                            "seconds 0.4\n"
                            "expect Menu Menu2D.menuState 4\n"
                            "expect RateScreen active true\n"
                            "tap ButtonRateLater\n"
                            "seconds 0.5\n"
                            "expect Menu Menu2D.menuState 0\n"
                            "expect RateScreen active false\n"
                            "expect Menu Globals.rateCounter 6\n");
    EXPECT_EQ(second.status, 0) << second.err;
    // Same data folder again: the menu opening in state 0 shows that the choice of later outlived
    // the second launch.
    auto third = RunScript(dir, "three.txt", "frames 5\nexpect Menu Menu2D.menuState 0\n");
    EXPECT_EQ(third.status, 0) << third.err;
}

}  // namespace
