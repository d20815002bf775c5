// The ad network's SDK as the game sees it: banners, interstitials, a rewarded video, events.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/System.h"

namespace platform {

// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

// A banner's size in density-independent pixels (160 per inch).
struct AdSize {
    int width = 320;
    int height = 50;
    // The network's standard banner: fits a phone's width in portrait.
    static AdSize Banner() { return {320, 50}; }
};

// A new, empty ad request: the game asks for no targeting.
struct AdRequest {};

// What an ad tells its owner. A network calls these only from DispatchEvents, on the main
// thread, whatever thread its SDK answered on. Unset members are skipped.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> started;   // rewarded video only
    std::function<void()> rewarded;  // rewarded video only
    std::function<void()> closed;
    std::function<void()> leftApplication;
};

// One banner view. Destroying the object (or Destroy) takes it off the screen; events of
// a destroyed banner are dropped.
class BannerView {
public:
    virtual ~BannerView() = default;
    AdEvents& events() { return *events_; }
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Destroy() = 0;

protected:
    std::shared_ptr<AdEvents> events_ = std::make_shared<AdEvents>();
};

// One interstitial: loaded once, shown once.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    AdEvents& events() { return *events_; }
    virtual void LoadAd(const AdRequest& request) = 0;
    // Loading has finished with an ad ready to show.
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

protected:
    std::shared_ptr<AdEvents> events_ = std::make_shared<AdEvents>();
};

// The network's one rewarded-video object, which lives as long as the network.
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    AdEvents& events() { return *events_; }
    virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

protected:
    std::shared_ptr<AdEvents> events_ = std::make_shared<AdEvents>();
};

// The SDK. It is an engine system so that it runs on the frame: OnUpdate advances it and
// delivers the events that arrived since the last frame.
class AdNetwork : public eng::System {
public:
    const char* Name() const override { return "AdNetwork"; }

    // The network of the running engine, or nothing when it has none.
    static AdNetwork* Current();

    virtual void Initialize(const std::string& appId) = 0;
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual RewardBasedVideoAd& RewardBasedVideo() = 0;
    // A full-screen ad (interstitial or video) is up: the game below takes no taps.
    virtual bool FullScreenAdShowing() const = 0;
    // An ad covers this screen point (pixels, origin bottom-left): a tap there is the ad's.
    virtual bool CoversScreenPoint(float x, float y) const { return FullScreenAdShowing(); }

    // Runs the events queued so far, in the order they were posted.
    void DispatchEvents();
    void OnUpdate(eng::Engine& engine, float dt) override;

    // Queues a call of one handler of `target`; safe from any thread. Nothing happens
    // when the ad that owns `target` is gone by the time the queue runs.
    template <class F, class... V>
    void Post(const std::shared_ptr<AdEvents>& target, F AdEvents::*handler, V... args) {
        std::weak_ptr<AdEvents> weak = target;
        Enqueue([weak, handler, args...] {
            auto events = weak.lock();
            if (!events) return;
            auto call = (*events).*handler;  // a copy: the handler may destroy its ad
            if (call) call(args...);
        });
    }

protected:
    // The network's own work of the frame, before the events go out.
    virtual void Advance(double realNow) {}

private:
    void Enqueue(std::function<void()> call);
    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace platform
