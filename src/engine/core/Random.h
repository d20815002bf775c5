// The one shared uniform random generator of the game. Only --seed seeds it.
#pragma once

#include <cstdint>
#include <random>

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

    // The seed last given (or drawn), and how many times the generator has been seeded:
    // a generator apart follows both.
    static std::uint32_t seed();
    static unsigned seedings();
    // The same unbiased integer draw from another engine.
    static int Range(std::mt19937& gen, int a, int b);
};

// A generator apart from the shared one, for draws made at moments the game's clock does
// not decide (a network's answer, the wall clock, the system pausing the game): taken
// from the shared generator they would shift every later maze and find of the same seed.
// It is seeded from the shared seed and its own salt, again whenever that is seeded, so a
// seeded run still repeats its draws.
class RandomApart {
public:
    explicit RandomApart(std::uint32_t salt) : salt_(salt) {}
    // A uniform integer n with a <= n < b; a itself when b <= a.
    int Range(int a, int b);

private:
    std::uint32_t salt_;
    unsigned seeding_ = 0;  // Random::seedings() when last seeded; 0 for never
    std::mt19937 gen_;
};

}  // namespace eng
