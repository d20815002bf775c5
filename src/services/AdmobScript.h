// The ad component: remote schedule, banner with retry, interstitials, the rewarded video.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "platform/AdNetwork.h"

struct AdConfigReply;

// One per process (`Instance`). It talks to the ad network of the running engine, or, in
// an engine without one, to a null network of its own, so that no caller needs to ask.
class AdmobScript : public eng::Behaviour {
    TW_COMPONENT(AdmobScript)
public:
    AdmobScript() = default;
    // A copy takes the settings, not the ads on screen.
    AdmobScript(const AdmobScript& o);
    ~AdmobScript() override;

    std::unique_ptr<platform::BannerView> bannerView;
    std::unique_ptr<platform::InterstitialAd> interstitial;
    platform::RewardBasedVideoAd* rewardBasedVideo = nullptr;
    bool isBarLoadError = false;
    // Real seconds since start-up when the last banner result arrived or the last retry began.
    float lastLoadBarTime = 0;
    bool update_lastLoadBarTime = false;
    // Ids at the ad network (settings).
    std::string appId;
    std::string adBarUnitId, adInterstitialUnitId, adRewardVideoUnitId;
    // The whole address of the configuration request, query included (scene data).
    std::string configUrl;

    static AdmobScript* Instance;
    // The configuration request was started in this process.
    static bool requireConfig;
    // Thresholds: an ad is taken when a draw from 0 to 99 is at most the value, so 99 or
    // more is always and a negative value never. They start at g::utils::kDefaultAdSchedule,
    // the server's own defaults.
    static int s_showAdBar;
    static int s_showInterstitial;
    static int s_noAdCount;
    // Real seconds between banner attempts while the last one failed.
    static constexpr float kBannerRetrySeconds = 120.0f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void RequestBanner();
    void ShowBanner() { RequestBanner(); }
    void HideBanner() { DestroyBanner(); }
    void DestroyBanner();
    bool HasBanner() const { return bannerView != nullptr; }
    void RequestInterstitial();
    void ShowInterstitial();
    void DestoryInterstitial();
    void RequestRewardedVideo();
    void ShowRewardVideo();
    bool IsRewardVideoReady() const;
    // The configuration routine: fetch, store or fall back, then the first banner.
    eng::Routine RequireConfig();

    // Step 2 and 3 of the routine, apart from the transport: a reply that arrived, and
    // the fall-back to the stored values when none did.
    static void ApplyConfigReply(const std::string& body);
    static void ApplyStoredConfig();

    // Back to the process's first values; for tests that relaunch in-process.
    static void ResetStatics();

    bool Call(std::string_view operation) override;
    void Dump(nlohmann::json& out) const override;

private:
    platform::AdNetwork& network();
    void SubscribeVideo();

    std::unique_ptr<platform::AdNetwork> ownNetwork_;  // only without an engine's network
};
