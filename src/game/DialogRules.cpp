// Gold text and star rating of the level-complete dialog.
#include "game/DialogRules.h"

#include <cmath>

std::string DialogRules::FormatGold(int gold) {
    std::string text = std::to_string(gold);
    if (text.size() > 3) text.insert(text.size() - 3, ".");
    if (text.size() > 7) text.insert(text.size() - 7, ".");
    return text;
}

std::optional<std::string> DialogRules::StarAction(int items, int itemsOnLevel) {
    // Divided as 32-bit floats on purpose: 0 / 0 is not a number, n / 0 infinite.
    float ratio = static_cast<float>(items) / static_cast<float>(itemsOnLevel);
    if (std::isnan(ratio)) return std::nullopt;
    if (ratio <= kOneStarShare) return "OneStar";
    if (ratio <= kTwoStarShare) return "TwoStar";
    return "ThreeStar";
}
