// The ad schedule "/ad/show.php" sends: the values the server answers while it has no
// ad.json, and the ones the game keeps until a first reply arrives.
#pragma once

namespace g::utils {

// Each threshold takes its ad when a draw from 0 to 99 is at most it: 99 or more is always,
// a negative value never.
struct AdSchedule {
    int showAdBar;         // the banner
    int showInterstitial;  // the interstitial after a level's end or a death
    int noAdCount;         // kept as the reply sends it
};

// A banner on most screens, an interstitial every time.
inline constexpr AdSchedule kDefaultAdSchedule{85, 101, 3};

}  // namespace g::utils
