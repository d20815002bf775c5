// Facing angles of the actors: degrees counter-clockwise about the view axis, 0 where a
// sprite faces its own forward direction. The player's art faces down, the zombie's up.
#pragma once

#include <cmath>

#include "engine/core/Math.h"

namespace facing {

inline constexpr eng::Vec2 kPlayerForward{0, -1};
inline constexpr eng::Vec2 kZombieForward{0, 1};

// `forward` turned by a whole number of quarter turns counter-clockwise; exact.
constexpr eng::Vec2 QuarterTurns(eng::Vec2 forward, int quarters) {
    eng::Vec2 v = forward;
    for (int i = 0; i < ((quarters % 4) + 4) % 4; ++i) v = {-v.y, v.x};
    return v;
}

// The angle in [0, 360) of the quarter turn that brings `forward` onto the axis
// direction `axis`, or `otherwise` when `axis` is no axis direction.
constexpr float QuarterAngle(eng::Vec2 axis, eng::Vec2 forward, float otherwise) {
    for (int q = 0; q < 4; ++q)
        if (QuarterTurns(forward, q) == axis) return 90.0f * static_cast<float>(q);
    return otherwise;
}

// The angle in [-180, 180] that turns `forward` onto the unit vector `u`.
inline float AngleTowards(eng::Vec2 u, eng::Vec2 forward) {
    return std::atan2(forward.x * u.y - forward.y * u.x, forward.x * u.x + forward.y * u.y) * eng::kRad2Deg;
}

// The axis direction `forward` points to when turned by `degrees` (rounded to the
// nearest whole degree, then to the quarter turn it names; other angles give forward).
inline eng::Vec2 AxisAt(float degrees, eng::Vec2 forward) {
    int a = static_cast<int>(std::lround(degrees)) % 360;
    if (a < 0) a += 360;
    return a % 90 == 0 ? QuarterTurns(forward, a / 90) : forward;
}

}  // namespace facing
