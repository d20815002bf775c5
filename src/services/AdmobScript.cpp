// Ad scheduling: the remote thresholds, the banner's retry clock and the interstitial draw.
#include "services/AdmobScript.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "platform/NullAdNetwork.h"
#include "services/AdConfigReply.h"
#include "util/AdSchedule.h"

using g::utils::kDefaultAdSchedule;

// Asks the ad network for banners, interstitials and a rewarded video, and draws against
// process-wide thresholds to decide whether a banner is requested or a loaded interstitial is
// shown. Start claims the single instance, hooks up the video, launches the configuration routine
// once per process and preloads an interstitial. That routine settles the thresholds from the
// reply or the stored values, then asks for the first banner. Banner load results only set flags,
// which Update turns into timed retries.
AdmobScript* AdmobScript::Instance = nullptr;
bool AdmobScript::requireConfig = false;
int AdmobScript::s_showAdBar = kDefaultAdSchedule.showAdBar;
int AdmobScript::s_showInterstitial = kDefaultAdSchedule.showInterstitial;
int AdmobScript::s_noAdCount = kDefaultAdSchedule.noAdCount;

namespace {
// The draw of both thresholds: an integer from 0 to 99. A banner is drawn for when the
// configuration's answer comes, an interstitial when its load has finished: moments of the
// network and the wall clock, so the draws keep a generator of their own.
int Draw() {
    // Static, so banner and interstitial draws continue one sequence instead of starting it again
    // at each call.
    static eng::RandomApart draws{0xAD5u};
    return draws.Range(0, 100);
}
}  // namespace

// The remaining members keep their initial values: the copy has no video pointer and no retry
// state until its own Start and requests set them.
AdmobScript::AdmobScript(const AdmobScript& o)
    : Behaviour(o),
      appId(o.appId),
      adBarUnitId(o.adBarUnitId),
      adInterstitialUnitId(o.adInterstitialUnitId),
      adRewardVideoUnitId(o.adRewardVideoUnitId),
      configUrl(o.configUrl) {}

AdmobScript::~AdmobScript() {
    // The test matters for a duplicate: its destruction must not clear the pointer to the instance
    // that stays.
    if (Instance == this) Instance = nullptr;
}

// The preferences are left alone, so thresholds stored earlier can still come back through
// ApplyStoredConfig. Clearing requireConfig lets the next Start run the configuration routine
// again.
void AdmobScript::ResetStatics() {
    Instance = nullptr;
    requireConfig = false;
    s_showAdBar = kDefaultAdSchedule.showAdBar;
    s_showInterstitial = kDefaultAdSchedule.showInterstitial;
    s_noAdCount = kDefaultAdSchedule.noAdCount;
}

// The engine's network is looked up at each call and wins over our own. The null network is made
// on first need and kept, because the ads it creates report through the events that Update
// dispatches.
platform::AdNetwork& AdmobScript::network() {
    if (auto* n = platform::AdNetwork::Current()) return *n;
    if (!ownNetwork_) ownNetwork_ = std::make_unique<platform::NullAdNetwork>();
    return *ownNetwork_;
}

void AdmobScript::Start() {
    if (Instance && Instance != this) {
        // The duplicate leaves before it touches the network, so its rewardBasedVideo stays null
        // and its OnDestroy cannot wipe the handlers of the surviving instance.
        eng::Engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    network().Initialize(appId);
    rewardBasedVideo = &network().RewardBasedVideo();
    SubscribeVideo();
    if (!requireConfig) {
        // Set before the routine starts, and static: a later instance in this process makes no
        // second request and uses the thresholds already in force.
        requireConfig = true;
        StartCoroutine(RequireConfig(), "RequireConfig");
    }
    // No need to wait for the configuration here: the interstitial threshold is consulted only
    // when the ad is about to be shown.
    RequestInterstitial();
}

void AdmobScript::OnDestroy() {
    // The ads go with the component; the video object belongs to the network.
    if (rewardBasedVideo) rewardBasedVideo->events() = {};
    bannerView.reset();
    interstitial.reset();
    if (Instance == this) Instance = nullptr;
}

void AdmobScript::SubscribeVideo() {
    // These handlers capture nothing from the component; they only log or do nothing. OnDestroy
    // replaces the whole set with empty ones.
    auto& e = rewardBasedVideo->events();
    e.loaded = [] { eng::Log::Write("HandleRewardBasedVideoLoaded event received"); };
    e.failedToLoad = [](const std::string& message) {
        eng::Log::Write("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    };
    e.opening = [] { eng::Log::Write("HandleRewardBasedVideoOpened event received"); };
    e.started = [] { eng::Log::Write("HandleRewardBasedVideoStarted event received"); };
    e.rewarded = [] {};  // no reward is granted
    e.closed = [] { eng::Log::Write("HandleRewardBasedVideoClosed event received"); };
    e.leftApplication = [] {};
}

void AdmobScript::ApplyConfigReply(const std::string& body) {
    AdConfigReply reply = AdConfigReply::Parse(body);
    switch (reply.kind) {
        case AdConfigReply::Kind::Valid:
            // Stored as well as applied, so that a later run whose request fails can start from
            // these values. The keys must match those in ApplyStoredConfig.
            eng::Prefs::SetInt("showAdBar", reply.showAdBar);
            eng::Prefs::SetInt("showInterstitial", reply.showInterstitial);
            eng::Prefs::SetInt("noAdCount", reply.noAdCount);
            s_showAdBar = reply.showAdBar;
            s_showInterstitial = reply.showInterstitial;
            s_noAdCount = reply.noAdCount;
            eng::Log::Write("Ad configuration: showAdBar " + std::to_string(s_showAdBar) + ", showInterstitial " +
                            std::to_string(s_showInterstitial) + ", noAdCount " + std::to_string(s_noAdCount));
            break;
        // A refused or broken reply changes neither the statics nor the preferences, and does not
        // load the stored values either.
        case AdConfigReply::Kind::Refused:
            eng::Log::Write("Ad configuration refused (code " + std::to_string(reply.code) + "); keeping the current values");
            break;
        case AdConfigReply::Kind::Broken:
            eng::Log::Warning("Ad configuration reply ignored (" + reply.problem + ")");
            break;
    }
}

void AdmobScript::ApplyStoredConfig() {
    // The current value is passed as the default, for a key that has not been stored yet.
    s_showAdBar = eng::Prefs::GetInt("showAdBar", s_showAdBar);
    s_showInterstitial = eng::Prefs::GetInt("showInterstitial", s_showInterstitial);
    s_noAdCount = eng::Prefs::GetInt("noAdCount", s_noAdCount);
}

void AdmobScript::Update() {
    // A network of our own is not on the frame: its events come out here.
    if (ownNetwork_) ownNetwork_->DispatchEvents();
    const float now = eng::Time::realtimeSinceStartup();
    // Must come before the retry test. If a failure arrives at 300 s while lastLoadBarTime is
    // still 0, testing first would retry at once; stamping first puts the retry at 420 s.
    if (update_lastLoadBarTime) {
        update_lastLoadBarTime = false;
        lastLoadBarTime = now;
    }
    if (isBarLoadError && now - lastLoadBarTime >= kBannerRetrySeconds) {
        // Stamped before the request because a lost draw leaves isBarLoadError true. Without it
        // the next frame would draw again, and so on until a draw won, which would defeat the
        // threshold.
        lastLoadBarTime = now;
        RequestBanner();
    }
}

// Does nothing when there is no banner. isBarLoadError is not touched, so a retry that is already
// due later still takes place.
void AdmobScript::DestroyBanner() {
    if (bannerView) bannerView->Destroy();
    bannerView.reset();
}

void AdmobScript::RequestBanner() {
    DestroyBanner();
    // The old banner is already gone, so a lost draw leaves none on screen. With a threshold of
    // 30, draws 0 to 30 pass, which is 31 chances in 100.
    if (Draw() > s_showAdBar) return;
    bannerView = network().CreateBanner(adBarUnitId, platform::AdSize::Banner(), platform::AdPosition::TopLeft);
    auto& e = bannerView->events();
    e.loaded = [this] {
        isBarLoadError = false;
        update_lastLoadBarTime = true;
    };
    e.failedToLoad = [this](const std::string&) {
        isBarLoadError = true;
        update_lastLoadBarTime = true;
    };
    e.opening = [] { eng::Log::Write("HandleAdOpened event received"); };
    e.closed = [] { eng::Log::Write("HandleAdClosed event received"); };
    e.leftApplication = [this] { DestroyBanner(); };
    // Loading comes after the handlers are set, so a result reported during the call itself is not
    // missed.
    bannerView->LoadAd(platform::AdRequest{});
}

void AdmobScript::DestoryInterstitial() {
    if (interstitial) interstitial->Destroy();
    interstitial.reset();
}

// Replaces whatever interstitial is held, loaded or not. No draw is made here; closing a shown ad
// leads back here, so the next one is loading before it is asked for.
void AdmobScript::RequestInterstitial() {
    DestoryInterstitial();
    interstitial = network().CreateInterstitial(adInterstitialUnitId);
    auto& e = interstitial->events();
    e.loaded = [] { eng::Log::Write("HandleAdLoaded event received"); };
    e.failedToLoad = [](const std::string& message) {
        eng::Log::Write("HandleFailedToReceiveAd event received with message: " + message);
    };
    e.opening = [] { eng::Log::Write("HandleAdOpened event received"); };
    e.closed = [this] { RequestInterstitial(); };
    e.leftApplication = [this] { DestoryInterstitial(); };
    interstitial->LoadAd(platform::AdRequest{});
}

void AdmobScript::ShowInterstitial() {
    if (interstitial && interstitial->IsLoaded()) {
        // A lost draw keeps the loaded ad for the next call, which draws afresh.
        if (Draw() <= s_showInterstitial) interstitial->Show();
        return;
    }
    // Nothing is shown this time; the call only starts a load that a later call can use.
    RequestInterstitial();
}

// Does nothing before Start has fetched the video object from the network.
void AdmobScript::RequestRewardedVideo() {
    if (rewardBasedVideo) rewardBasedVideo->LoadAd(platform::AdRequest{}, adRewardVideoUnitId);
}

// When no video is ready this only starts a load. The loaded handler just logs, so the caller has
// to ask again to see the video.
void AdmobScript::ShowRewardVideo() {
    if (IsRewardVideoReady()) rewardBasedVideo->Show();
    else RequestRewardedVideo();
}

bool AdmobScript::IsRewardVideoReady() const { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }

// True means the name was recognised, not that an ad appeared: a banner request may still lose its
// draw.
bool AdmobScript::Call(std::string_view operation) {
    if (operation == "ShowRewardVideo") ShowRewardVideo();
    else if (operation == "RequestBanner" || operation == "ShowBanner") RequestBanner();
    else if (operation == "HideBanner" || operation == "DestroyBanner") DestroyBanner();
    else if (operation == "ShowInterstitial") ShowInterstitial();
    else return false;
    return true;
}

void AdmobScript::Dump(nlohmann::json& out) const {
    out["bannerView"] = bannerView != nullptr;
    out["interstitial"] = interstitial != nullptr;
    out["interstitialLoaded"] = interstitial && interstitial->IsLoaded();
    out["rewardVideoReady"] = IsRewardVideoReady();
    out["isBarLoadError"] = isBarLoadError;
    out["lastLoadBarTime"] = lastLoadBarTime;
    out["update_lastLoadBarTime"] = update_lastLoadBarTime;
    out["appId"] = appId;
    out["adBarUnitId"] = adBarUnitId;
    out["adInterstitialUnitId"] = adInterstitialUnitId;
    out["adRewardVideoUnitId"] = adRewardVideoUnitId;
    out["configUrl"] = configUrl;
    // Written as a yes or no: whether this component is the one in force.
    out["Instance"] = Instance == this;
    out["requireConfig"] = requireConfig;
    out["s_showAdBar"] = s_showAdBar;
    out["s_showInterstitial"] = s_showInterstitial;
    out["s_noAdCount"] = s_noAdCount;
}

// Whatever the outcome of the request, the routine ends in RequestBanner. The banner comes last
// because its draw reads s_showAdBar, which must be settled by then.
eng::Routine AdmobScript::RequireConfig() {
    std::shared_ptr<eng::HttpTransfer> transfer;
    auto* http = eng::HttpClient::Current();
    if (http && !configUrl.empty()) {
        // Without a client or an address, transfer stays null and the routine goes on to the
        // stored values without waiting.
        transfer = http->Get(configUrl);
        co_await eng::WaitForTransfer{transfer};
    }
    // An error status counts as no answer: its page is not a configuration.
    if (transfer && transfer->success()) {
        ApplyConfigReply(transfer->text());
    } else {
        eng::Log::Write("Ad configuration not received (" + (transfer ? transfer->error() : std::string(http ? "no address" : "no HTTP client")) +
                        "); using the stored values");
        ApplyStoredConfig();
    }
    RequestBanner();
}
