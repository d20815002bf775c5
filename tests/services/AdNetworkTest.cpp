// The ad network's event queue and the desktop network's loads, fill and close button.
#include <gtest/gtest.h>

#include <thread>

#include "AdTestSupport.h"
#include "platform/NullAdNetwork.h"

namespace {

using adtest::AdTest;

// Checks that an ad's events wait in a queue until DispatchEvents runs their handlers, on the
// thread that calls it. Three tests drive a NullAdNetwork by hand, with its load failure as the
// event that travels through the queue. The fixture test runs the desktop network under the engine
// instead, where stepping frames moves both the load and the close button's delay along.
TEST(AdEventQueue, EventsPostedOnAnotherThreadRunOnTheDispatchingThread) {
    platform::NullAdNetwork network;
    auto banner = network.CreateBanner("bar", platform::AdSize::Banner(), platform::AdPosition::TopLeft);
    std::string failure;
    std::thread::id ranOn;
    banner->events().failedToLoad = [&](const std::string& m) {
        failure = m;
        ranOn = std::this_thread::get_id();
    };
    // A real SDK answers on a thread of its own; the null twin posts its "failed" likewise.
    std::thread sdk([&] { banner->LoadAd({}); });
    sdk.join();
    EXPECT_TRUE(failure.empty()) << "nothing runs before the dispatch";
    network.DispatchEvents();
    EXPECT_EQ(failure, platform::NullAdNetwork::kMessage);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(AdEventQueue, EventsOfADestroyedAdAreDropped) {
    platform::NullAdNetwork network;
    auto ad = network.CreateInterstitial("inter");
    int failures = 0;
    ad->events().failedToLoad = [&](const std::string&) { ++failures; };
    ad->LoadAd({});
    // The failure is already queued by now, so it is the dispatch that has to skip it.
    ad->Destroy();
    network.DispatchEvents();
    EXPECT_EQ(failures, 0);
}

TEST(AdEventQueue, AHandlerMayDestroyItsOwnAd) {
    platform::NullAdNetwork network;
    auto ad = network.CreateInterstitial("inter");
    int failures = 0;
    ad->events().failedToLoad = [&](const std::string&) {
        // Counted before the reset, so that nothing captured is touched once the ad is gone.
        ++failures;
        ad.reset();  // as the ad component does when it replaces an interstitial
    };
    ad->LoadAd({});
    network.DispatchEvents();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(ad, nullptr);
}

TEST_F(AdTest, LoadingTakesItsMomentAndTheCloseButtonWakesAfterASecond) {
    platform::HouseAdOptions o;
    o.loadSeconds = 0.5;
    Launch(o);
    // Launch ran one frame after the scene started, so one step is taken off.
    const double asked = Now() - testing_support::EngineTest::kDt;
    while (!ads_->interstitial->IsLoaded()) Frames(1);
    EXPECT_GE(Now() - asked, 0.5 - 1e-6);
    ads_->ShowInterstitial();
    const double shownAt = Now();
    ASSERT_TRUE(network_->FullScreenAdShowing());
    while (!network_->closeActive()) {
        EXPECT_FALSE(network_->Close());
        Frames(1);
    }
    EXPECT_GE(Now() - shownAt, 1.0 - 1e-6);
    // The button can wake only on a frame, hence one step of slack.
    EXPECT_LT(Now() - shownAt, 1.0 + testing_support::EngineTest::kDt + 1e-6);
    EXPECT_TRUE(network_->Close());
    EXPECT_FALSE(network_->FullScreenAdShowing());
}

TEST(HouseAdOptions, FillSettingReadsOnlyItsTwoWords) {
    struct Case {
        const char* text;
        bool ok, fill;
    } cases[] = {{"fill", true, true}, {"nofill", true, false}, {"Fill", false, true}, {"", false, true},
                 {"no fill", false, true}};
    for (const auto& c : cases) {
        // Starts as true, so a refused text that leaves true shows the output was not touched.
        bool fill = true;
        EXPECT_EQ(platform::HouseAdOptions::ParseFill(c.text, fill), c.ok) << c.text;
        EXPECT_EQ(fill, c.fill) << c.text;
    }
}

}  // namespace
