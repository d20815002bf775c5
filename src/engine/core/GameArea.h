// The part of a window the game draws into: the whole window, or, on a window narrower
// than 4:3, a 4:3 band across its middle with bars above and below.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace eng {

struct GameArea {
    // Pixels; x and y are the bottom-left corner within the window, y up.
    int x = 0, y = 0, width = 1, height = 1;

    // The narrowest shape the game is drawn at: the title, the buttons and the controls
    // are laid out for 4:3 and wider, so a taller window gets bars instead of a cut.
    static constexpr float kNarrowestAspect = 4.0f / 3.0f;

    static GameArea For(int windowWidth, int windowHeight) {
        const int w = std::max(1, windowWidth), h = std::max(1, windowHeight);
        if (static_cast<float>(w) / static_cast<float>(h) >= kNarrowestAspect) return {0, 0, w, h};
        const int band = std::clamp(static_cast<int>(std::lround(w / kNarrowestAspect)), 1, h);
        return {0, (h - band) / 2, w, band};
    }

    // A point in window pixels (bottom-left origin) in the game's screen pixels.
    Vec2 FromWindow(Vec2 p) const { return {p.x - static_cast<float>(x), p.y - static_cast<float>(y)}; }
    bool letterboxed() const { return y > 0 || x > 0; }
};

}  // namespace eng
