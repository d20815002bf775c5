// The badge on the more-games button, gone once "more_game_icon" is 1.
#pragma once

#include "profile/StoreLinkBadges.h"
#include "promo/UsedBadge.h"

class MoreGameIcon : public UsedBadge {
    TW_COMPONENT(MoreGameIcon)
public:
    // Raised by the more-games link after it stores the preference.
    static bool& shouldUpdate;
    MoreGameIcon() : UsedBadge("more_game_icon", shouldUpdate) {}
};
