// The desktop ad network's screen: the house banner and the full-screen house ad.
#pragma once

#include <memory>

namespace eng {
class Scene;
}
namespace platform {
class HouseAdDisplay;
}

namespace scene {

// Canvas units of the house banner: the network's 320 x 50 standard banner at 1.2 canvas
// units per density-independent pixel, its size on a phone of 360 dp height.
constexpr float kAdBannerWidth = 384;
constexpr float kAdBannerHeight = 60;
// Above the menu's overlays (10), so the full-screen ad covers everything.
constexpr int kAdCanvasOrder = 50;

// Builds "AdCanvas" with "AdBanner", "AdInterstitial" and its "ButtonAdClose", all hidden,
// and returns the display that shows them.
std::unique_ptr<platform::HouseAdDisplay> BuildHouseAds(eng::Scene& scene);

}  // namespace scene
