// The one shared uniform random generator of the game. Only --seed seeds it.
#pragma once

#include <cstdint>

namespace eng {

class Random {
public:
    static void Seed(std::uint32_t seed);
    // Seeds from the system's entropy; the default when no seed is given.
    static void SeedFromEntropy();
    // A uniform integer n with a <= n < b; a itself when b <= a.
    static int Range(int a, int b);
    // A uniform float in [a, b], both ends included.
    static float Range(float a, float b);
    // A uniform float in [0, 1], both ends included.
    static float value();
};

}  // namespace eng
