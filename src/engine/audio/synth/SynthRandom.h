// The synthesiser's own seeded generator, so sound recipes never touch the game's shared one.
#pragma once

#include <cstdint>

namespace eng::synth {

// SplitMix64: tiny, fast, and the same sequence for a seed on every platform.
class SynthRandom {
public:
    explicit SynthRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t NextU64();
    // Uniform in [0, 1).
    double Uniform();
    // Uniform in [lo, hi).
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    // Uniform in [-1, 1): one white-noise sample.
    double Bipolar() { return Range(-1.0, 1.0); }

private:
    std::uint64_t state_;
};

}  // namespace eng::synth
