// The badge on the rate button, gone once "rate_game_icon" is 1.
#pragma once

#include "profile/StoreLinkBadges.h"
#include "promo/UsedBadge.h"

class RateGameIcon : public UsedBadge {
    TW_COMPONENT(RateGameIcon)
public:
    // Raised by the rate link after it stores the preference.
    static bool& shouldUpdate;
    RateGameIcon() : UsedBadge("rate_game_icon", shouldUpdate) {}
};
