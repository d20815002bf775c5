// A headless engine with the desktop ad network (no drawing) and the ad component on it.
#pragma once

#include <memory>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/FlowLinks.h"
#include "platform/HouseAdNetwork.h"
#include "services/AdmobScript.h"
#include "services/TalkingDataScript.h"
#include "scene/ServicesScene.h"
#include "support/TestEngine.h"
#include "ui/Menu2D.h"
#include "ui/MenuBanner.h"

namespace adtest {

// The desktop network, counting what the ad component asks of it.
class CountingNetwork : public platform::HouseAdNetwork {
public:
    using HouseAdNetwork::HouseAdNetwork;
    int banners = 0;
    int interstitials = 0;
    std::unique_ptr<platform::BannerView> CreateBanner(const std::string& unit, platform::AdSize size,
                                                       platform::AdPosition position) override {
        ++banners;
        return HouseAdNetwork::CreateBanner(unit, size, position);
    }
    std::unique_ptr<platform::InterstitialAd> CreateInterstitial(const std::string& unit) override {
        ++interstitials;
        return HouseAdNetwork::CreateInterstitial(unit);
    }
};

class AdTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AdmobScript::ResetStatics();
        FlowLinks::Reset();
        Menu2D::banner = nullptr;
        TalkingDataScript::Instance = nullptr;
        eng::Random::Seed(5);
    }
    void TearDown() override {
        engine_.reset();
        AdmobScript::ResetStatics();
        FlowLinks::Reset();
        Menu2D::banner = nullptr;
        EngineTest::TearDown();
    }
    // The network, then the services as the game's scene makes them, started.
    void Launch(platform::HouseAdOptions options = {}) {
        network_ = engine().AddSystem<CountingNetwork>(options);
        scene::BuildServices(scene());
        ads_ = scene().Find("Admob")->GetComponent<AdmobScript>();
        engine().StartScene();
        Frames(1);
    }
    // What the flow controller's DelayShowAdv reaches.
    AdFront& promo() { return *FlowLinks::promo; }
    // Frames until `seconds` of real time have passed.
    void Wait(double seconds) {
        const double until = eng::Time::realtimeAsDouble() + seconds - 1e-9;
        while (eng::Time::realtimeAsDouble() < until) Frames(1);
    }
    double Now() const { return eng::Time::realtimeAsDouble(); }

    CountingNetwork* network_ = nullptr;
    AdmobScript* ads_ = nullptr;
};

}  // namespace adtest
