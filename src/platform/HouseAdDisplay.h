// What the desktop ad network needs of the screen: its banner and its full-screen panel.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Drawn by the scene (house ads of our own drawing); the network decides what is shown.
class HouseAdDisplay {
public:
    virtual ~HouseAdDisplay() = default;
    // Shows or hides the banner; `onTap` runs when the player taps it.
    virtual void ShowBanner(bool shown, std::function<void()> onTap) = 0;
    // Puts the full-screen panel up with `caption`; its close button starts inactive.
    // `onClose` runs when the close button is pressed, `onTapAd` when the ad itself is.
    virtual void ShowFullScreen(const std::string& caption, std::function<void()> onClose,
                                std::function<void()> onTapAd) = 0;
    virtual void SetCloseActive(bool active) = 0;
    virtual void HideFullScreen() = 0;
    // The banner is on the screen and covers this point (pixels, origin bottom-left).
    virtual bool BannerCovers(float x, float y) const = 0;
};

}  // namespace platform
