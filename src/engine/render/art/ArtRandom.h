// The art toolkit's own seeded generator, so that drawing never disturbs the game's one.
#pragma once

#include <cstdint>

namespace eng::art {

// PCG32: small state, good spread, the same numbers on every platform for a seed.
class ArtRandom {
public:
    explicit ArtRandom(std::uint64_t seed = 1);

    std::uint32_t NextU32();
    // Integer in [a, b); a when b <= a (the engine's convention).
    int Range(int a, int b);
    // Float in [0, 1).
    float Float01();
    // Float in [a, b].
    float Range(float a, float b);
    bool Chance(float probability) { return Float01() < probability; }
    // An independent stream for a part of a picture, so that adding draws to one part
    // does not shift the numbers of another.
    ArtRandom Fork(std::uint64_t salt) const;

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
    std::uint64_t seed_ = 0;
};

// A 32-bit hash of integer lattice coordinates and a seed; the noise painters use it.
std::uint32_t HashCoords(std::int32_t x, std::int32_t y, std::uint32_t seed);

}  // namespace eng::art
