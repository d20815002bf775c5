// PCG32 and a coordinate hash for deterministic procedural art.
#include "engine/render/art/ArtRandom.h"

namespace eng::art {
namespace {
// Generates repeatable random numbers and coordinate hashes from seeds. This mixer spreads a seed
// into the generator's starting state and stream increment, and derives the seeds of forked
// generators. Each draw advances the state, so the order of calls decides the numbers.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

ArtRandom::ArtRandom(std::uint64_t seed) : seed_(seed) {
    // A copy, because the mixer changes its argument and Fork needs the original seed.
    std::uint64_t s = seed;
    state_ = SplitMix(s);
    inc_ = SplitMix(s) | 1u;  // the stream increment must be odd
    NextU32();
}

std::uint32_t ArtRandom::NextU32() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ull + inc_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask keeps the shift legal when `rot` is 0: 32 becomes 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int ArtRandom::Range(int a, int b) {
    // An empty range returns without using up a number.
    if (b <= a) return a;
    // Widened first, because b - a can overflow an int.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Scales by the high half of the product: Range(3, 7) with a draw of 0x80000000 gives 3 + 2 =
    // 5.
    return static_cast<int>(a + static_cast<std::int64_t>((NextU32() * span) >> 32));
}

// A float holds 24 bits exactly, so the largest result stays below 1.
float ArtRandom::Float01() { return (NextU32() >> 8) * (1.0f / 16777216.0f); }

float ArtRandom::Range(float a, float b) {
    // 24 bits over [0, 2^24 - 1] so that both ends can come out.
    float t = (NextU32() >> 8) * (1.0f / 16777215.0f);
    return a + (b - a) * t;
}

ArtRandom ArtRandom::Fork(std::uint64_t salt) const {
    // Starts from the seed, not the current state, so a fork is the same however many numbers were
    // drawn before it.
    std::uint64_t s = seed_ ^ (salt * 0xD6E8FEB86659FD93ull);
    return ArtRandom(SplitMix(s));
}

std::uint32_t HashCoords(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x27D4EB2Du;
    // The unsigned cast makes negative coordinates wrap in a defined way.
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

}  // namespace eng::art
