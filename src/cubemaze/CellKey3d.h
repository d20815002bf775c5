// A hash key for points on the cube maze's half-unit grid (cells and wall midpoints).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"

// Cells have integer coordinates and walls one half-integer coordinate, so twice each
// coordinate is an integer: that integer triple is the key. A point counts as on the grid
// when it lies within the engine's small tolerance of its key's point; others have no key.
struct CellKey3d {
    std::int32_t x = 0, y = 0, z = 0;
    bool operator==(const CellKey3d&) const = default;

    static constexpr float kTolerance = 1e-5f;

    // False when `p` is not on the half-unit grid (or not a finite number).
    static bool Of(eng::Vec3 p, CellKey3d& out) {
        const float hx = std::nearbyint(p.x * 2), hy = std::nearbyint(p.y * 2), hz = std::nearbyint(p.z * 2);
        if (!(std::fabs(p.x * 2 - hx) <= kTolerance && std::fabs(p.y * 2 - hy) <= kTolerance &&
              std::fabs(p.z * 2 - hz) <= kTolerance))
            return false;
        constexpr float kLimit = 1e8f;  // far beyond any cube, still exact as an int32
        if (std::fabs(hx) > kLimit || std::fabs(hy) > kLimit || std::fabs(hz) > kLimit) return false;
        out = {static_cast<std::int32_t>(hx), static_cast<std::int32_t>(hy), static_cast<std::int32_t>(hz)};
        return true;
    }
};

struct CellKey3dHash {
    size_t operator()(const CellKey3d& k) const {
        std::uint64_t h = static_cast<std::uint32_t>(k.x);
        h = h * 0x100000001B3ull ^ static_cast<std::uint32_t>(k.y);
        h = h * 0x100000001B3ull ^ static_cast<std::uint32_t>(k.z);
        return static_cast<size_t>(h * 0x9E3779B97F4A7C15ull >> 13);
    }
};
