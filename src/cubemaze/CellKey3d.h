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
        CellKey3d k;
        if (!Half(p.x, k.x) || !Half(p.y, k.y) || !Half(p.z, k.z)) return false;
        out = k;
        return true;
    }

private:
    // Twice `v` as the nearest integer, when `v` lies within the tolerance of it. Rounded
    // by hand rather than through the maths library, as the carving asks this for six
    // neighbours a step (halves are never within tolerance, so how they round is moot).
    static bool Half(float v, std::int32_t& out) {
        const float h = v * 2;
        constexpr float kLimit = 1e8f;  // far beyond any cube, still exact as an int32
        if (!(std::fabs(h) <= kLimit)) return false;  // also a NaN
        const auto k = static_cast<std::int32_t>(h < 0 ? h - 0.5f : h + 0.5f);
        if (!(std::fabs(h - static_cast<float>(k)) <= kTolerance)) return false;
        out = k;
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
