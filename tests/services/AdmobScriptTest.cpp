// The ad component's schedule: thresholds, banner retry, interstitial draws and events.
#include <gtest/gtest.h>

#include "AdTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "support/SharedRandom.h"

#include <nlohmann/json.hpp>

namespace {

using adtest::AdTest;
using platform::HouseAdOptions;

// The second argument is the delay before a load gives its answer; with fill false that answer is
// a failure carrying the text "No fill".
HouseAdOptions Fill(bool fill, double loadSeconds = 0.5) {
    HouseAdOptions o;
    o.fill = fill;
    o.loadSeconds = loadSeconds;
    return o;
}

// Without an HTTP client the configuration request cannot go out: the offline paths.
TEST_F(AdTest, OfflineStartsUseTheStoredValuesOrTheDefaults) {
    // A draw is held against bar and inter as a threshold, so 101 in the first row lets every
    // interstitial through, while 0 and 50 in the second row must come from the store.
    struct Case {
        const char* name;
        bool stored;
        int bar, inter, noAd;
    } cases[] = {
        {"first start, nothing stored", false, 85, 101, 3},
        {"a reply was stored before", true, 0, 50, 3},
    };
    for (const auto& c : cases) {
        // Both the statics and the stored values are cleared for each row, since either would
        // otherwise carry the row before into this one.
        AdmobScript::ResetStatics();
        eng::Prefs::DeleteAll();
        if (c.stored) {
            eng::Prefs::SetInt("showAdBar", 0);
            eng::Prefs::SetInt("showInterstitial", 50);
            eng::Prefs::SetInt("noAdCount", 3);
        }
        AdmobScript::ApplyStoredConfig();
        EXPECT_EQ(AdmobScript::s_showAdBar, c.bar) << c.name;
        EXPECT_EQ(AdmobScript::s_showInterstitial, c.inter) << c.name;
        EXPECT_EQ(AdmobScript::s_noAdCount, c.noAd) << c.name;
    }
}

TEST_F(AdTest, StartUpFallsBackOfflineAndThenAsksForTheFirstBanner) {
    // Stored before Launch, because the start-up routine reads these values when its request
    // cannot go out. 100 passes every banner draw; -1 blocks every show of an interstitial.
    eng::Prefs::SetInt("showAdBar", 100);
    eng::Prefs::SetInt("showInterstitial", -1);
    Launch();
    EXPECT_EQ(AdmobScript::Instance, ads_);
    EXPECT_TRUE(AdmobScript::requireConfig);
    EXPECT_EQ(AdmobScript::s_showAdBar, 100);
    EXPECT_EQ(AdmobScript::s_showInterstitial, -1);
    EXPECT_EQ(network_->banners, 1) << "the routine ends with RequestBanner";
    // The threshold of -1 does not stop the request: it is drawn against when an ad is to be
    // shown, not when one is loaded.
    EXPECT_EQ(network_->interstitials, 1) << "an interstitial is requested at start-up";
    ASSERT_NE(Menu2D::banner, nullptr);
    EXPECT_TRUE(Menu2D::banner->HasBanner()) << "the menu's banner slot is the ad component's";
    // The calls go through the menu's slot and the checks through ads_, which proves that both
    // reach the same banner.
    Menu2D::banner->DestroyBanner();  // a banner-hiding screen opens
    EXPECT_FALSE(ads_->HasBanner());
    Menu2D::banner->RequestBanner();  // and closes
    EXPECT_TRUE(ads_->HasBanner());
    EXPECT_TRUE(eng::Log::Contains("Ad configuration not received"));
}

TEST_F(AdTest, BannerThresholdDecidesEveryRequest) {
    Launch(Fill(true));
    struct Case {
        int threshold;
        // A draw is one of 0 to 99 and passes when it is not above the threshold. So 85 passes 86
        // draws in 100, about 1720 of 2000, and 0 passes one in 100, about 20; the ranges leave
        // room for chance around these.
        int low, high;  // banners made out of 2000 requests
    } cases[] = {{100, 2000, 2000}, {99, 2000, 2000}, {-1, 0, 0}, {0, 5, 45}, {85, 1640, 1800}};
    for (const auto& c : cases) {
        AdmobScript::s_showAdBar = c.threshold;
        const int before = network_->banners;
        int present = 0;
        for (int i = 0; i < 2000; ++i) {
            // Each request also drops the banner of the one before, even when its own draw fails.
            // If an old banner stayed after a failed draw, present would grow past made.
            ads_->RequestBanner();
            present += ads_->HasBanner();
        }
        const int made = network_->banners - before;
        EXPECT_EQ(made, present) << "a request without a banner leaves none behind";
        EXPECT_GE(made, c.low) << c.threshold;
        EXPECT_LE(made, c.high) << c.threshold;
    }
}

TEST_F(AdTest, AFailedBannerIsRetriedAtTheFirstFrameAfter120Seconds) {
    eng::Prefs::SetInt("showAdBar", 100);
    Launch(Fill(false));
    ASSERT_EQ(network_->banners, 1);
    // The second round shows that a retry which fails in its turn arms the next one, so the
    // schedule goes on beyond a single repeat.
    for (int retry = 1; retry <= 2; ++retry) {
        // The failure arrives after the load time; the next frame stamps its time.
        while (!ads_->update_lastLoadBarTime) Frames(1);
        ASSERT_TRUE(ads_->isBarLoadError);
        // The failure only raises a flag; the component's next frame turns it into
        // lastLoadBarTime. Reading the time before this frame would give the old stamp.
        Frames(1);
        const double failedAt = ads_->lastLoadBarTime;
        EXPECT_NEAR(failedAt, Now(), 1e-3);
        const int before = network_->banners;
        while (network_->banners == before) Frames(1);
        const double madeAt = Now();
        EXPECT_EQ(network_->banners, before + 1);
        EXPECT_GE(madeAt - failedAt, 120.0 - 1e-3) << "retry " << retry << " came early";
        // The retry is checked once a frame, so it can come up to one frame late. The window is
        // therefore 120 s to 120 s plus kDt, with a millisecond at both ends for rounding.
        EXPECT_LT(madeAt - failedAt, 120.0 + kDt + 1e-3) << "retry " << retry << " missed its first frame";
        EXPECT_NEAR(ads_->lastLoadBarTime, madeAt, 1e-3) << "the retry restamps the clock";
    }
}

TEST_F(AdTest, ABannerThatLoadsIsNotRetried) {
    AdmobScript::s_showAdBar = 100;
    // The stored value is what lasts: start-up without a configuration reply loads the static from
    // it again.
    eng::Prefs::SetInt("showAdBar", 100);
    Launch(Fill(true));
    // 300 s spans two full retry intervals of 120 s, so a retry clock running by mistake would
    // show up as a second banner.
    Wait(300);
    EXPECT_EQ(network_->banners, 1);
    EXPECT_FALSE(ads_->isBarLoadError);
    EXPECT_EQ(network_->bannersShown(), 1);
}

TEST_F(AdTest, ShowingBeforeTheInterstitialLoadedShowsNothingAndStartsALoad) {
    // A load of 2 s is still under way after the single frame that Launch runs, so the ad is
    // certain not to be ready when the show is asked for.
    Launch(Fill(true, 2.0));
    ASSERT_EQ(network_->interstitials, 1);
    promo().ShowInterstitial();  // what the death dialog's DelayShowAdv reaches
    Frames(1);
    EXPECT_FALSE(network_->FullScreenAdShowing());
    EXPECT_EQ(network_->interstitials, 2) << "a new load starts";
    EXPECT_FALSE(ads_->interstitial->IsLoaded());
    EXPECT_FALSE(eng::Log::Contains("HandleAdOpened event received"));
}

TEST_F(AdTest, InterstitialThresholdDecidesEachShowOfALoadedAd) {
    // With no load time an ad is ready within two frames, which keeps the thousands of shows below
    // quick.
    Launch(Fill(true, 0));
    Frames(2);
    ASSERT_TRUE(ads_->interstitial->IsLoaded());
    struct Case {
        int threshold;
        // With 51 of 100 draws passing, a threshold of 50 gives about 510 shows in 1000, the
        // middle of 450 to 570.
        int low, high;  // shows out of 1000 calls
    } cases[] = {{101, 1000, 1000}, {-1, 0, 0}, {50, 450, 570},
                 // A draw equal to the threshold shows: 0 shows one draw in a hundred, 99 all.
                 {0, 1, 30}, {99, 1000, 1000}};
    for (const auto& c : cases) {
        AdmobScript::s_showInterstitial = c.threshold;
        int shown = 0;
        for (int i = 0; i < 1000; ++i) {
            // Holds at the top of each pass for two reasons: a draw that fails leaves the loaded
            // ad in place, and a closed ad has been replaced by a loaded one. Without it a missing
            // ad would be counted as a failed draw.
            ASSERT_TRUE(ads_->interstitial && ads_->interstitial->IsLoaded());
            ads_->ShowInterstitial();
            // Whether the ad opened is known as soon as the call returns, so a failed draw costs
            // no frame.
            if (!network_->FullScreenAdShowing()) continue;
            ++shown;
            Wait(1.0);  // the close button wakes
            ASSERT_TRUE(network_->Close());
            Frames(2);  // closed: the next one loads at once
        }
        EXPECT_GE(shown, c.low) << c.threshold;
        EXPECT_LE(shown, c.high) << c.threshold;
    }
}

// Banners come when the configuration's answer does and interstitials are drawn once loaded
// on the wall clock: their draws must not shift the maze and finds of a seed.
TEST_F(AdTest, BannerAndInterstitialDrawsLeaveTheSharedGeneratorAlone) {
    // The load is finished before the measured part, so that the calls inside it really reach the
    // draw for showing and do not stop at an ad that is not ready.
    Launch(Fill(true, 0));
    Frames(2);
    ASSERT_TRUE(ads_->interstitial->IsLoaded());
    AdmobScript::s_showInterstitial = 50;
    AdmobScript::s_showAdBar = 50;
    EXPECT_TRUE(testing_support::LeavesSharedGeneratorAlone([&] {
        // The loop ends at the first ad that opens. At 51 passes in 100, twenty rounds without one
        // are all but impossible, so both outcomes of the draw are normally covered.
        for (int i = 0; i < 20 && !network_->FullScreenAdShowing(); ++i) {
            ads_->RequestBanner();
            ads_->ShowInterstitial();
        }
    }));
}

TEST_F(AdTest, InterstitialEventsLogAndReload) {
    Launch(Fill(true, 0.5));
    // Just past the load time of 0.5 s, so the loaded event has arrived and the show below has an
    // ad to open.
    Wait(0.6);
    EXPECT_TRUE(eng::Log::Contains("HandleAdLoaded event received"));
    ads_->ShowInterstitial();
    Frames(1);
    EXPECT_TRUE(eng::Log::Contains("HandleAdOpened event received"));
    EXPECT_TRUE(promo().CoversPointer()) << "the world takes no taps under a full-screen ad";
    EXPECT_FALSE(network_->Close()) << "the close button sleeps for a second";
    Wait(1.0);
    // Counted after the wait and right before closing, so the one extra request can be put down to
    // the close.
    const int before = network_->interstitials;
    ASSERT_TRUE(network_->Close());
    Frames(1);
    EXPECT_EQ(network_->interstitials, before + 1) << "closing requests the next one";
    EXPECT_FALSE(promo().CoversPointer());

    // Tapping the ad itself leaves the application: the interstitial is dropped.
    Wait(0.6);
    ads_->ShowInterstitial();
    Frames(1);
    ASSERT_TRUE(network_->LeaveApplication());
    Frames(1);
    // Unlike a close, leaving does not put a new ad in the slot; it stays null, and code that uses
    // the field has to allow for that.
    EXPECT_EQ(ads_->interstitial, nullptr);
}

TEST_F(AdTest, NoFillLogsTheNetworksMessage) {
    Launch(Fill(false, 0.1));
    Wait(0.2);
    EXPECT_TRUE(eng::Log::Contains("HandleFailedToReceiveAd event received with message: No fill"));
}

TEST_F(AdTest, BannerEventsLogOpenAndCloseAndDropTheBannerOnLeaving) {
    AdmobScript::s_showAdBar = 100;
    eng::Prefs::SetInt("showAdBar", 100);
    Launch(Fill(true, 0.1));
    Wait(0.2);
    ASSERT_EQ(network_->bannersShown(), 1);
    ASSERT_TRUE(network_->TapBanner());
    Frames(1);
    EXPECT_TRUE(eng::Log::Contains("HandleAdOpened event received"));
    // The page opened by a tap on the banner has the same close button as an interstitial, which
    // refuses for its first second.
    Wait(1.0);
    ASSERT_TRUE(network_->Close());
    Frames(1);
    EXPECT_TRUE(eng::Log::Contains("HandleAdClosed event received"));
    // Coming back from the page keeps the banner. The second tap below ends in leaving the
    // application instead, and that is what drops it.
    EXPECT_TRUE(ads_->HasBanner());
    ASSERT_TRUE(network_->TapBanner());
    Frames(1);
    ASSERT_TRUE(network_->LeaveApplication());
    Frames(1);
    EXPECT_FALSE(ads_->HasBanner());
    EXPECT_EQ(network_->bannersShown(), 0);
}

TEST_F(AdTest, RewardedVideoLoadsWhenAskedAndOnlyLogs) {
    Launch(Fill(true, 0.1));
    // Start-up asks for a banner and an interstitial but for no rewarded video, so the first call
    // to ShowRewardVideo finds nothing and serves as the request.
    EXPECT_FALSE(ads_->IsRewardVideoReady());
    ads_->ShowRewardVideo();  // not loaded: a load starts
    Wait(0.2);
    EXPECT_TRUE(eng::Log::Contains("HandleRewardBasedVideoLoaded event received"));
    ASSERT_TRUE(ads_->IsRewardVideoReady());
    ads_->ShowRewardVideo();
    Frames(1);
    EXPECT_TRUE(eng::Log::Contains("HandleRewardBasedVideoOpened event received"));
    EXPECT_TRUE(eng::Log::Contains("HandleRewardBasedVideoStarted event received"));
    Wait(1.0);
    ASSERT_TRUE(network_->Close());
    Frames(1);
    EXPECT_TRUE(eng::Log::Contains("HandleRewardBasedVideoClosed event received"));
    // A video is used up by being shown, and closing it starts no new load, in contrast to the
    // interstitial.
    EXPECT_FALSE(ads_->IsRewardVideoReady());
}

TEST_F(AdTest, RewardedVideoWithoutFillLogsTheMessage) {
    Launch(Fill(false, 0.1));
    ads_->RequestRewardedVideo();
    Wait(0.2);
    EXPECT_TRUE(eng::Log::Contains("HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
}

TEST_F(AdTest, ASecondAdComponentRemovesItself) {
    Launch();
    // The second component is constructed from the first. Its object is gone after the two frames
    // below, so the pointer must not be followed from then on.
    auto* second = scene().CreateObject("Admob2")->AddComponent<AdmobScript>(*ads_);
    Frames(2);
    EXPECT_EQ(AdmobScript::Instance, ads_);
    EXPECT_EQ(scene().Find("Admob2"), nullptr);
    (void)second;
    // The one request counted here is the first component's own from Launch.
    EXPECT_EQ(network_->interstitials, 1) << "the duplicate asked for nothing";
}

TEST_F(AdTest, WithoutANetworkTheComponentFallsBackToTheNullTwin) {
    // Launch is left out because it would add the network; network_ stays null in this test and
    // must not be used.
    ads_ = scene().CreateObject("Admob")->AddComponent<AdmobScript>();
    engine().StartScene();
    Frames(3);
    EXPECT_TRUE(eng::Log::Contains("HandleFailedToReceiveAd event received with message: No ad network in this build"));
    ads_->ShowInterstitial();
    // The twin supplies an interstitial object that fails to load, so the field is set and showing
    // it does no harm.
    EXPECT_NE(ads_->interstitial, nullptr);
}

TEST_F(AdTest, TheDumpShowsTheFieldsAndStatics) {
    Launch();
    nlohmann::json out;
    ads_->Dump(out);
    for (const char* key : {"s_showAdBar", "s_showInterstitial", "s_noAdCount", "isBarLoadError", "lastLoadBarTime",
                            "bannerView", "interstitial", "requireConfig"})
        EXPECT_TRUE(out.contains(key)) << key;
    // Nothing is stored in this test, so the dump holds the default.
    EXPECT_EQ(out["s_showInterstitial"], 101);
}

}  // namespace
