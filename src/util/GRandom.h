// A seeded, reproducible random generator: the 48-bit linear congruential generator of drand48.
#pragma once

#include <cstdint>
#include <span>

namespace g::utils {

// The same seed always yields the same sequence. One owner at a time; nothing is locked.
class GRandom {
public:
    static constexpr std::int64_t multiplier = 0x5DEECE66DLL;
    static constexpr std::int64_t addend = 11;
    static constexpr std::int64_t mask = (1LL << 48) - 1;
    static constexpr int INT_SIZE = 32;
    static constexpr int BYTE_SIZE = 8;
    static std::int64_t seedUnique;

    explicit GRandom(std::int64_t seed);
    void setSeed(std::int64_t seed);

    // (seed XOR multiplier) AND mask.
    static std::int64_t initialScramble(std::int64_t seed);
    // seedUnique times 181783497276652981, wrapping at 64 bits; seedUnique is unchanged.
    static std::int64_t seedUniquifier();

    // One step; the top `bits` bits (1 to 32) of the new state as a signed 32-bit number.
    int next(int bits);
    int nextInt();
    // A value in [0, n). n of 0 or less has no range: it answers 0 and draws nothing.
    int nextInt(int n);
    bool nextBoolean();
    // [0, 1), 24 random bits.
    float nextFloat();
    // [0, 1), 53 random bits; the first draw gives the high part.
    double nextDouble();
    // One nextInt() per 4 bytes, least significant byte first; the last group may be short.
    void nextBytes(std::span<std::uint8_t> bytes);

private:
    std::int64_t seed = 0;
};

}  // namespace g::utils
