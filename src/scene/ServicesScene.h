// The platform services in the scene: ads, reminders, analytics, and their links.
#pragma once

#include <string>

namespace eng {
class Scene;
}

namespace scene {

// The configuration request of the ad component: the ad service's address followed by
// "?game=" and the game's title and "&ver=" and the ad version, inserted as they are
// (both are our own constants).
std::string AdConfigUrl();

// Creates "Admob" (the ad component, with the ids of assets/ads.json), "Promo",
// "Notifications" (texts from the localised store) and "TalkingData", and links the ads
// to the flow controller (`DelayShowAdv`, taps under an ad) and to the menu's banner slot.
void BuildServices(eng::Scene& scene);

}  // namespace scene
