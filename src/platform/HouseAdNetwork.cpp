// House ads: loads that take a moment and fill by the setting, one full-screen ad at a time.
#include "platform/HouseAdNetwork.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace platform {

// The network's view of one ad object.
struct HouseAdNetwork::Slot {
    enum class Kind { Banner, Interstitial, Video };
    // A load goes from Loading to Loaded or Failed. Shown is for interstitials and the video while
    // full-screen; afterwards the interstitial ends as Used and the video returns to Idle. A
    // banner stays Loaded even while its panel is up.
    enum class State { Idle, Loading, Loaded, Failed, Shown, Used };
    // Null once the ad is destroyed or the network is gone, so the ad objects test it before
    // calling back.
    HouseAdNetwork* network = nullptr;
    Kind kind = Kind::Banner;
    State state = State::Idle;
    // The real time at which Advance may settle the load; it means something only while Loading.
    double due = 0;
    std::string unitId;

    virtual ~Slot() = default;
    virtual const std::shared_ptr<AdEvents>& Events() const = 0;
    void Post(std::function<void()> AdEvents::*handler) { network->Post(Events(), handler); }
};

namespace {

using Slot = HouseAdNetwork::Slot;

class HouseBanner : public BannerView, public Slot {
public:
    const std::shared_ptr<AdEvents>& Events() const override { return events_; }
    void LoadAd(const AdRequest&) override {
        if (network) network->StartLoadOf(*this);
    }
    void Destroy() override {
        // Makes a second Destroy harmless, which matters because the destructor calls it again
        // after an explicit one.
        if (!network) return;
        network->Drop(this);
        network = nullptr;
        events_ = std::make_shared<AdEvents>();  // what was queued for this banner is dropped
    }
    // The network lists this object by bare pointer, so it has to be taken off that list before
    // the memory goes.
    ~HouseBanner() override { Destroy(); }
};

class HouseInterstitial : public InterstitialAd, public Slot {
public:
    const std::shared_ptr<AdEvents>& Events() const override { return events_; }
    void LoadAd(const AdRequest&) override {
        if (network) network->StartLoadOf(*this);
    }
    // True only between a filled load and the showing: a shown interstitial ends as Used and needs
    // another LoadAd.
    bool IsLoaded() const override { return network && state == State::Loaded; }
    void Show() override {
        if (IsLoaded()) network->ShowOf(*this, "interstitial");
        else eng::Log::Write("Interstitial is not ready yet");
    }
    void Destroy() override {
        if (!network) return;
        network->Drop(this);
        network = nullptr;
        events_ = std::make_shared<AdEvents>();
    }
    ~HouseInterstitial() override { Destroy(); }
};

class HouseVideo : public RewardBasedVideoAd, public Slot {
public:
    const std::shared_ptr<AdEvents>& Events() const override { return events_; }
    void LoadAd(const AdRequest&, const std::string& unit) override {
        unitId = unit;
        // While the video is on screen a load request only records the unit; starting one would
        // overwrite the Shown state.
        if (state != State::Shown) network->StartLoadOf(*this);
    }
    bool IsLoaded() const override { return state == State::Loaded; }
    void Show() override {
        if (IsLoaded()) network->ShowOf(*this, "video");
    }
};

}  // namespace

bool HouseAdOptions::ParseFill(const std::string& text, bool& fill) {
    if (text == "fill") fill = true;
    else if (text == "nofill") fill = false;
    else return false;
    return true;
}

HouseAdNetwork::HouseAdNetwork(HouseAdOptions options, std::unique_ptr<HouseAdDisplay> display)
    : options_(std::move(options)), display_(std::move(display)) {
    // The one video lives as long as the network. Its bare pointer joins the slots before
    // ownership moves to video_, whose type no longer shows the Slot side.
    auto video = std::make_unique<HouseVideo>();
    video->network = this;
    video->kind = Slot::Kind::Video;
    slots_.push_back(video.get());
    video_ = std::move(video);
}

HouseAdNetwork::~HouseAdNetwork() {
    // Ads that outlive the network stop talking to it.
    for (Slot* s : slots_) s->network = nullptr;
}

void HouseAdNetwork::Initialize(const std::string& appId) { appId_ = appId; }

std::unique_ptr<BannerView> HouseAdNetwork::CreateBanner(const std::string& unitId, AdSize, AdPosition) {
    auto banner = std::make_unique<HouseBanner>();
    banner->network = this;
    banner->kind = Slot::Kind::Banner;
    banner->unitId = unitId;
    slots_.push_back(banner.get());
    return banner;
}

std::unique_ptr<InterstitialAd> HouseAdNetwork::CreateInterstitial(const std::string& unitId) {
    auto ad = std::make_unique<HouseInterstitial>();
    ad->network = this;
    ad->kind = Slot::Kind::Interstitial;
    ad->unitId = unitId;
    slots_.push_back(ad.get());
    return ad;
}

RewardBasedVideoAd& HouseAdNetwork::RewardBasedVideo() { return *video_; }

bool HouseAdNetwork::FullScreenAdShowing() const { return fullScreen_ != nullptr; }
bool HouseAdNetwork::CoversScreenPoint(float x, float y) const {
    // A full-screen ad covers every point; otherwise the display decides for its banner.
    return fullScreen_ || (display_ && display_->BannerCovers(x, y));
}

bool HouseAdNetwork::closeActive() const { return fullScreen_ && closeActive_; }

int HouseAdNetwork::bannersShown() const {
    int n = 0;
    for (const Slot* s : slots_)
        if (s->kind == Slot::Kind::Banner && s->state == Slot::State::Loaded) ++n;
    return n;
}

void HouseAdNetwork::StartLoadOf(Slot& slot) {
    slot.state = Slot::State::Loading;
    // With the default half second, a load started at 10.0 is due at 10.5.
    slot.due = eng::Time::realtimeAsDouble() + options_.loadSeconds;
    // A banner that reloads is no longer Loaded, so it leaves the screen until the new load fills,
    // unless another banner is still up.
    if (slot.kind == Slot::Kind::Banner) UpdateBanner();
}

void HouseAdNetwork::Advance(double realNow) {
    bool bannerChanged = false;
    for (Slot* s : slots_) {
        // A load settles on the first Advance at or after its due time, so it can take slightly
        // longer than loadSeconds.
        if (s->state != Slot::State::Loading || realNow < s->due) continue;
        if (options_.fill) {
            s->state = Slot::State::Loaded;
            // The event is queued rather than run here, so a handler cannot change the slot list
            // during this loop.
            s->Post(&AdEvents::loaded);
        } else {
            s->state = Slot::State::Failed;
            Post(s->Events(), &AdEvents::failedToLoad, options_.noFillMessage);
        }
        bannerChanged |= s->kind == Slot::Kind::Banner;
    }
    if (bannerChanged) UpdateBanner();
    // With a delay of 1.0, an ad shown at 20.0 gets its close button on the first Advance at 21.0
    // or later. Testing closeActive_ tells the display just once per showing.
    if (fullScreen_ && !closeActive_ && realNow >= fullScreenSince_ + options_.closeDelay) {
        closeActive_ = true;
        if (display_) display_->SetCloseActive(true);
    }
}

void HouseAdNetwork::ShowOf(Slot& slot, const std::string& caption) {
    if (fullScreen_) return;  // one full-screen ad at a time, as on a phone
    fullScreen_ = &slot;
    fullScreenSince_ = eng::Time::realtimeAsDouble();
    closeActive_ = false;
    // A banner keeps its Loaded state, so it still counts as shown and is there again when its
    // panel closes.
    if (slot.kind != Slot::Kind::Banner) slot.state = Slot::State::Shown;
    // Both callbacks return to this network, where Close still refuses a press that comes before
    // the button is active.
    if (display_) display_->ShowFullScreen(caption, [this] { Close(); }, [this] { LeaveApplication(); });
    slot.Post(&AdEvents::opening);
    if (slot.kind == Slot::Kind::Video) slot.Post(&AdEvents::started);
}

void HouseAdNetwork::TakeDownFullScreen() {
    fullScreen_ = nullptr;
    closeActive_ = false;
    if (display_) display_->HideFullScreen();
}

bool HouseAdNetwork::Close() {
    if (!fullScreen_ || !closeActive_) return false;
    // Taken before the panel comes down, because TakeDownFullScreen clears the pointer.
    Slot& slot = *fullScreen_;
    TakeDownFullScreen();
    if (slot.kind == Slot::Kind::Video) {
        slot.state = Slot::State::Idle;
        // The reward is posted ahead of the closed event. The video goes back to Idle, so it must
        // be loaded again before the next showing.
        slot.Post(&AdEvents::rewarded);
    } else if (slot.kind == Slot::Kind::Interstitial) {
        slot.state = Slot::State::Used;
    }
    slot.Post(&AdEvents::closed);
    return true;
}

// Unlike Close, this does not wait for the close button, and it posts only leftApplication: no
// reward and no closed event.
bool HouseAdNetwork::LeaveApplication() {
    if (!fullScreen_) return false;
    // The ad would open a store page here; the desktop build opens nothing.
    Slot& slot = *fullScreen_;
    TakeDownFullScreen();
    if (slot.kind == Slot::Kind::Video) slot.state = Slot::State::Idle;
    else if (slot.kind == Slot::Kind::Interstitial) slot.state = Slot::State::Used;
    slot.Post(&AdEvents::leftApplication);
    return true;
}

bool HouseAdNetwork::TapBanner() {
    // With several banners loaded, the one created first takes the tap.
    for (Slot* s : slots_)
        if (s->kind == Slot::Kind::Banner && s->state == Slot::State::Loaded && !fullScreen_) {
            ShowOf(*s, "banner");
            return true;
        }
    return false;
}

void HouseAdNetwork::Drop(Slot* slot) {
    // Destroying the ad that is on screen takes its panel down without posting an event, and
    // leaves no dangling fullScreen_.
    if (fullScreen_ == slot) TakeDownFullScreen();
    // Must precede UpdateBanner, which would otherwise still count the banner being dropped.
    std::erase(slots_, slot);
    if (slot->kind == Slot::Kind::Banner) UpdateBanner();
}

void HouseAdNetwork::UpdateBanner() {
    // The callback looks the banner up when the tap comes instead of holding one, so a banner
    // dropped in between is never touched.
    if (display_) display_->ShowBanner(bannersShown() > 0, [this] { TapBanner(); });
}

}  // namespace platform
