// Ads through the game binary against our server: the schedule it sends, the house ads,
// the bot and a player closing the interstitial.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameRun.h"
#include "support/ServerProcess.h"
#include "support/TestEngine.h"

namespace {

using testing_support::ServerProcess;
using testing_support::TempFolder;

// A seeded headless game with a data folder of its own and `script`.
testing_support::GameRun RunGame(const TempFolder& dir, const std::string& args, const std::string& script) {
    const std::string path = testing_support::WriteText(dir, "script.txt", script);
    return testing_support::RunGame("--headless --seed 11 --data-dir " + dir.path() + "/d " + args + " --script " + path,
                                    dir);
}

// The reply takes wall-clock time while a headless game runs frames back to back, so the
// waits for it allow many game seconds.

// Our server with the given schedule in its ad.json.
struct AdServer {
    TempFolder data;
    std::unique_ptr<ServerProcess> process;
    explicit AdServer(const std::string& adJson) {
        std::ofstream(data.path() + "/ad.json") << adJson;
        process = std::make_unique<ServerProcess>("sqlite:" + data.path() + "/s.db", data.path(),
                                                  std::vector<std::string>{"--quiet"});
    }
    std::string base() const { return process->base(); }
    bool up() const { return process->port() > 0; }
};

TEST(AdScenario, AnAutoplayedLevelsEndOpensTheInterstitialAndTheBotClosesItAndGoesOn) {
    AdServer server(R"({"showAdBar": 100, "showInterstitial": 101, "noAdCount": 3})");
    ASSERT_TRUE(server.up());
    struct Case {
        const char* fill;
        std::string script;
    } cases[] = {
        {"fill",
         "wait-log \"Ad configuration: showAdBar 100, showInterstitial 101, noAdCount 3\" 300\n"
         "seconds 1\n"
         "expect AdBanner active true\n"
         "expect Admob AdmobScript.s_showInterstitial 101\n"
         "wait-log \"level complete\" 300\n"
         "wait-log \"HandleAdOpened event received\" 5\n"
         "expect AdInterstitial active true\n"
         "wait-log \"game ready!\" 60\n"
         "expect AdInterstitial active false\n"},
        {"nofill",
         "wait-log \"HandleFailedToReceiveAd event received with message: No fill\" 10\n"
         "seconds 1\n"
         "expect AdBanner active false\n"
         "wait-log \"level complete\" 300\n"
         "wait-log \"HandleFailedToReceiveAd event received with message: No fill\" 5\n"
         "expect AdInterstitial active false\n"
         "wait-log \"game ready!\" 60\n"},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        auto r = RunGame(dir, "--server " + server.base() + " --ad-fill " + c.fill + " --autoplay --levels 2", c.script);
        ASSERT_EQ(r.status, 0) << c.fill << "\n" << r.err;
        // The bot pressed the close button, not the world below the ad.
        if (std::string(c.fill) == "fill") {
            EXPECT_NE(r.err.find("ButtonNextLevel"), std::string::npos);
        }
    }
}

// Where the dump puts the object named `name`; empty when it is not there.
std::vector<float> PositionOf(const std::string& dumpFile, const std::string& name) {
    std::ifstream in(dumpFile);
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) return {};
    for (const auto& o : j["objects"])
        if (o["name"] == name) return o["position"].get<std::vector<float>>();
    return {};
}

TEST(AdScenario, TheInterstitialTakesTheDeathDialogsTapsUntilItsCloseButtonIsPressed) {
    AdServer server(R"({"showAdBar": -1, "showInterstitial": 101, "noAdCount": 3})");
    ASSERT_TRUE(server.up());
    std::string crowd = "tap ButtonSet\nseconds 0.6\n";
    for (int i = 0; i < 25; ++i) crowd += "tap BtnZombieUp\n";  // 25 zombies in 6 x 6 find the player at once
    const std::string death = "wait-log \"player killed\" 120\nwait-log \"HandleAdOpened event received\" 5\n";
    TempFolder dir;
    const std::string before = dir.path() + "/before.json", after = dir.path() + "/after.json";
    auto r = RunGame(dir, "--server " + server.base(),
                     "wait-log \"Ad configuration: showAdBar -1\" 300\n" + crowd +
                         "tap ButtonPlay\nwait-log \"game ready!\" 30\n" + death +
                         "seconds 0.4\n"
                         "dump " + before + "\n"
                         "tap ButtonAdClose\n"  // asleep for the first second
                         "key escape\n"         // the back key belongs to the world below
                         "seconds 1\n"
                         "dump " + after + "\n"
                         "expect AdInterstitial active true\n"
                         "tap ButtonAdClose\n"
                         "seconds 0.3\n"
                         "expect AdInterstitial active false\n"
                         "wait-log \"HandleAdLoaded event received\" 5\n"
                         "tap ButtonReplay\n"
                         "wait-log \"game ready!\" 30\n" + death +
                         // The replay button lies under the ad: the tap opens the ad, not the level.
                         "tap ButtonReplay\n"
                         "seconds 0.5\n"
                         "expect AdInterstitial active false\n"
                         "expect \"Main Camera\" MainControl.menu true\n"
                         "tap ButtonReplay\n"
                         "wait-log \"game ready!\" 30\n"
                         "expect \"Main Camera\" MainControl.menu false\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto was = PositionOf(before, "DeathDialog"), is = PositionOf(after, "DeathDialog");
    ASSERT_EQ(was.size(), 3u);
    ASSERT_EQ(is.size(), 3u);
    // The camera settles by a hair; a closing dialog slides off by whole units.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(is[k], was[k], 0.05) << "the death dialog stayed open under the ad";
    size_t replays = 0;
    for (size_t at = r.err.find("ButtonReplay"); at != std::string::npos; at = r.err.find("ButtonReplay", at + 1))
        ++replays;
    EXPECT_EQ(replays, 2u) << "the tap on the ad never reached the world";
}

TEST(AdScenario, TheBannerGivesWayToTheLeaderboardAndComesBackAfterIt) {
    AdServer server(R"({"showAdBar": 100, "showInterstitial": 101, "noAdCount": 3})");
    ASSERT_TRUE(server.up());
    TempFolder dir;
    auto r = RunGame(dir, "--server " + server.base(),
                     "wait-log \"Ad configuration: showAdBar 100\" 300\n"
                     "seconds 1\n"
                     "expect AdBanner active true\n"
                     "expect Admob AdmobScript.bannerView true\n"
                     "tap ButtonTop\n"
                     "seconds 0.6\n"
                     "expect ScoreScreen active true\n"
                     "expect AdBanner active false\n"
                     "expect Admob AdmobScript.bannerView false\n"
                     "tap ButtonScoreClose\n"
                     "seconds 1\n"
                     "expect Admob AdmobScript.bannerView true\n"
                     "expect AdBanner active true\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
