// The refresh flags of the store buttons' badges, raised by the store links that store
// their preferences; the badges (MoreGameIcon, RateGameIcon) show them as `shouldUpdate`.
#pragma once

struct StoreLinkBadges {
    static bool moreGameIconUpdate;
    static bool rateGameIconUpdate;
};
