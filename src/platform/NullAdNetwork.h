// The ad network's null twin: nothing is drawn and no load ever fills.
#pragma once

#include <memory>

#include "platform/AdNetwork.h"

namespace platform {

// Chosen where no ads may appear (unit tests of other parts, a build without ads). Every
// load fails at the next dispatch with `kMessage`; nothing is ever shown.
class NullAdNetwork : public AdNetwork {
public:
    static constexpr const char* kMessage = "No ad network in this build";

    NullAdNetwork();
    void Initialize(const std::string&) override {}
    std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    RewardBasedVideoAd& RewardBasedVideo() override { return *video_; }
    bool FullScreenAdShowing() const override { return false; }

private:
    std::unique_ptr<RewardBasedVideoAd> video_;
};

}  // namespace platform
