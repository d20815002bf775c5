// The rules of the level-complete dialog that need no scene: the gold text and the stars.
#pragma once

#include <optional>
#include <string>

class DialogRules {
public:
    // The number in decimal with "." before the last 3 digits once it has more than 3
    // characters, and again before the last 7 once it has more than 7: 1234567 reads
    // "1.234.567"; only two separators are ever inserted.
    static std::string FormatGold(int gold);
    // The star action for `items` picked up out of `itemsOnLevel` placed ("OneStar",
    // "TwoStar", "ThreeStar"), or nothing when the share is not a number (none placed,
    // none picked up). None placed but some picked up counts as an infinite share.
    static std::optional<std::string> StarAction(int items, int itemsOnLevel);

    // Shares at or below these earn one or two stars; above the second, three.
    static constexpr float kOneStarShare = 0.34f;
    static constexpr float kTwoStarShare = 0.67f;
};
