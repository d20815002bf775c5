// The promotion through the game binary against our server on 127.0.0.1: the catalogue
// shows the button, the page opens store pages, the badges and share buttons work, and a
// second start only checks the digest.
#include <SDL.h>
#include <gtest/gtest.h>

#include "promo/IconFiles.h"
#include "support/GameRun.h"
#include "support/ServerProcess.h"
#include "support/TestEngine.h"

namespace {

using promo_test::GameJson;
using testing_support::ServerProcess;
using testing_support::TempFolder;

// Headless frames run far faster than the wall clock while the loopback transfers take
// their milliseconds, so waits for the network allow minutes of game time.
// A headless run against `base`, the data folder kept in `dir` across runs.
testing_support::GameRun RunScript(const TempFolder& dir, const std::string& base, const std::string& name,
                                   const std::string& script) {
    const std::string path = testing_support::WriteText(dir, name, script);
    // Both runs of a test pass the same dir, so the second finds what the first left in its d
    // folder. The fixed seed keeps the runs alike.
    return testing_support::RunGame("--headless --seed 3 --data-dir " + dir.path() + "/d --server " + base +
                                        " --script " + path,
                                    dir, name);
}

// Plays two starts of the game binary over one data folder. The first downloads the catalogue and
// walks through the page, rating and sharing by script; the second must find the stored digest
// current, show the button from the cached catalogue and remember that the rate badge was cleared.
TEST(MoreGameScenario, CatalogueButtonPageStoreLinksBadgesAndASecondStart) {
    TempFolder dir, serverDir;
    // Creates the served folders before the server starts. The real catalogue follows further
    // down, because its icon addresses need the server's port.
    promo_test::WriteCatalogue(serverDir.path(), "");
    ServerProcess server("sqlite:" + serverDir.path() + "/s.db", serverDir.path());
    ASSERT_NE(server.port(), 0);
    const std::string icons = server.base() + "/moregame/icons/";
    ASSERT_TRUE(promo_test::WriteIcon(serverDir.path() + "/moregame/icons/alpha.png", 200, 60, 40));
    // This game is left out, so Alpha and Beta take slots 1 and 2 and slot 3 is switched off.
    // Beta's id x1 is not a number, which causes the log line looked for after the run.
    promo_test::WriteCatalogue(serverDir.path(), "[" + GameJson("Tarnwhistle", "Us", icons + "us.png") + "," +
                                                     GameJson("alpha", "Alpha", icons + "alpha.png") + "," +
                                                     GameJson("beta", "Beta", icons + "beta.png", "1", "x1") + "]");
    // The button must be hidden before the catalogue arrives and visible two frames after it is
    // loaded. Rating clears only its own badge, so the more-games badge is checked again
    // afterwards. The share text counts 0 gold because the script collects none before tapping the
    // button.
    auto first = RunScript(dir, server.base(), "first.txt",
                         "expect MoreGameButton active false\n"
                         "wait-log \"Load MoreGame Done!\" 600\n"
                         "expect-log \"MoreGame check done!\"\n"
                         "frames 2\n"
                         "expect MoreGameButton active true\n"
                         "expect MoreGameBadge active true\n"
                         "tap MoreGameButton\n"
                         "seconds 1\n"
                         "expect MoreGameScreen active true\n"
                         "expect GameSlot1 active true\n"
                         "expect GameSlot2 active true\n"
                         "expect GameSlot3 active false\n"
                         "expect GameSlot1 GameInfoItemScript.m_AppleIdUrl https://apps.apple.com/us/app/id1234567890\n"
                         "tap GameSlot1\n"
                         "frames 2\n"
                         "expect-log \"open url: https://apps.apple.com/us/app/id1234567890\"\n"
                         "tap ButtonMoreGameClose\n"
                         "seconds 1\n"
                         "expect MoreGameScreen active false\n"
                         "tap ButtonRateGame\n"
                         "seconds 0.5\n"
                         "expect-log \"open url: https://www.taptap.io/app/48213\"\n"
                         "expect RateGameBadge active false\n"
                         "expect MoreGameBadge active true\n"
                         "tap ButtonTop\n"
                         "seconds 1.5\n"
                         "tap ButtonShareTwitter\n"
                         "frames 2\n"
                         "expect-log \"open url: https://twitter.com/intent/tweet?text=I%27ve+collected+0+gold+in+"
                         "Tarnwhistle.+Can+you+beat+that%3f&url=\"\n"
                         "quit\n");
    // The run's error output is printed on failure, and the rest is pointless if the first start
    // did not end well.
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("more games: \"apple_id\" is not a number"), std::string::npos);

    // The catalogue on the server has not changed since the first run, so its digest equals the
    // stored one.
    auto second = RunScript(dir, server.base(), "second.txt",
                          "wait-log \"Load MoreGame Done!\" 600\n"
                          "expect-log \"allreay the latest! No need to update!\"\n"
                          "frames 2\n"
                          "expect MoreGameButton active true\n"
                          "expect RateGameBadge active false\n"
                          "quit\n");
    EXPECT_EQ(second.status, 0) << second.err;
    // This message marks a finished download, so its absence shows that the catalogue was not
    // fetched again.
    EXPECT_EQ(second.err.find("MoreGame check done!"), std::string::npos);
}

}  // namespace
