// The desktop ad network: house ads of our own that load for a moment and fill or not.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/AdNetwork.h"
#include "platform/HouseAdDisplay.h"

namespace platform {

struct HouseAdOptions {
    // Whether loads fill; false makes every load fail, so the failure paths run for real.
    bool fill = true;
    // Real seconds a load takes: long enough that "still loading" is a state one can see.
    double loadSeconds = 0.5;
    // Real seconds before a full-screen ad's close button takes presses, as the networks do.
    double closeDelay = 1.0;
    // The message of a failed load.
    std::string noFillMessage = "No fill";

    // Reads "fill" or "nofill"; false for anything else.
    static bool ParseFill(const std::string& text, bool& fill);
};

class HouseAdNetwork : public AdNetwork {
public:
    // Without a display nothing is drawn; a full-screen ad then stays up until Close().
    explicit HouseAdNetwork(HouseAdOptions options = {}, std::unique_ptr<HouseAdDisplay> display = nullptr);
    ~HouseAdNetwork() override;

    void Initialize(const std::string& appId) override;
    std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    RewardBasedVideoAd& RewardBasedVideo() override;
    bool FullScreenAdShowing() const override;
    bool CoversScreenPoint(float x, float y) const override;

    // Closes the full-screen ad as its close button does; false when none is up or its
    // button is not active yet.
    bool Close();
    bool closeActive() const;
    const HouseAdOptions& options() const { return options_; }
    HouseAdOptions& options() { return options_; }
    const std::string& appId() const { return appId_; }
    // Banners on the screen now.
    int bannersShown() const;

    // The player taps the ad on the full-screen panel: it "leaves the application".
    bool LeaveApplication();
    // The player taps the banner: it opens full-screen, as a real banner's landing page.
    bool TapBanner();

    // The network's view of one ad (banner, interstitial, video); the ad objects call
    // the three below.
    struct Slot;
    void StartLoadOf(Slot& slot);
    void ShowOf(Slot& slot, const std::string& caption);
    void Drop(Slot* slot);

protected:
    void Advance(double realNow) override;

private:
    void TakeDownFullScreen();
    void UpdateBanner();

    HouseAdOptions options_;
    std::unique_ptr<HouseAdDisplay> display_;
    std::string appId_;
    std::vector<Slot*> slots_;
    Slot* fullScreen_ = nullptr;
    double fullScreenSince_ = 0;
    bool closeActive_ = false;
    std::unique_ptr<RewardBasedVideoAd> video_;
};

}  // namespace platform
