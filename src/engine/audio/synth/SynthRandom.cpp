// SplitMix64 steps for the synthesiser's generator.
#include "engine/audio/synth/SynthRandom.h"

namespace eng::synth {

std::uint64_t SynthRandom::NextU64() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double SynthRandom::Uniform() {
    // The top 53 bits fill a double's mantissa exactly.
    return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace eng::synth
