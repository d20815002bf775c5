// Ads that never fill: the failure events, and nothing else.
#include "platform/NullAdNetwork.h"

namespace platform {
namespace {

// Each load answers "failed" through the network's queue, like a real network with no fill.
class NullBanner : public BannerView {
public:
    // Keeps a reference only, so the network must outlive the banner.
    explicit NullBanner(AdNetwork& n) : network(n) {}
    // The failure is posted with this banner's own events object, not reported from inside LoadAd,
    // so the caller can finish its work first.
    void LoadAd(const AdRequest&) override { network.Post(events_, &AdEvents::failedToLoad, std::string(NullAdNetwork::kMessage)); }
    // A fresh events object parts the banner from handlers set earlier and from a failure still
    // queued.
    void Destroy() override { events_ = std::make_shared<AdEvents>(); }
    AdNetwork& network;
};

class NullInterstitial : public InterstitialAd {
public:
    explicit NullInterstitial(AdNetwork& n) : network(n) {}
    void LoadAd(const AdRequest&) override { network.Post(events_, &AdEvents::failedToLoad, std::string(NullAdNetwork::kMessage)); }
    bool IsLoaded() const override { return false; }
    // Does nothing, in step with IsLoaded, which is false even after a load request.
    void Show() override {}
    void Destroy() override { events_ = std::make_shared<AdEvents>(); }
    AdNetwork& network;
};

class NullVideo : public RewardBasedVideoAd {
public:
    explicit NullVideo(AdNetwork& n) : network(n) {}
    void LoadAd(const AdRequest&, const std::string&) override {
        // The requested unit makes no difference: any load gets the same message.
        network.Post(events_, &AdEvents::failedToLoad, std::string(NullAdNetwork::kMessage));
    }
    bool IsLoaded() const override { return false; }
    void Show() override {}
    AdNetwork& network;
};

}  // namespace

// The network is still under construction here; that works because the video's constructor only
// stores the reference.
NullAdNetwork::NullAdNetwork() : video_(std::make_unique<NullVideo>(*this)) {}

std::unique_ptr<BannerView> NullAdNetwork::CreateBanner(const std::string&, AdSize, AdPosition) {
    return std::make_unique<NullBanner>(*this);
}

std::unique_ptr<InterstitialAd> NullAdNetwork::CreateInterstitial(const std::string&) {
    return std::make_unique<NullInterstitial>(*this);
}

}  // namespace platform
