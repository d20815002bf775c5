// The drand48 generator and its integer, boolean, floating-point and byte outputs.
#include "util/GRandom.h"

#include <algorithm>

namespace g::utils {

std::int64_t GRandom::seedUnique = 8682522807148012LL;

GRandom::GRandom(std::int64_t seed) { setSeed(seed); }

void GRandom::setSeed(std::int64_t seed) { this->seed = initialScramble(seed); }

std::int64_t GRandom::initialScramble(std::int64_t seed) { return (seed ^ multiplier) & mask; }

std::int64_t GRandom::seedUniquifier() {
    // Unsigned arithmetic wraps where the signed product would overflow.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(seedUnique) * 181783497276652981ULL);
}

int GRandom::next(int bits) {
    std::uint64_t state = static_cast<std::uint64_t>(seed);
    state = (state * static_cast<std::uint64_t>(multiplier) + addend) & static_cast<std::uint64_t>(mask);
    seed = static_cast<std::int64_t>(state);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(state >> (48 - bits)));
}

int GRandom::nextInt() { return next(32); }

int GRandom::nextInt(int n) {
    if (n <= 0) return 0;
    if ((n & -n) == n) return static_cast<int>((static_cast<std::int64_t>(n) * next(31)) >> 31);
    int bits, val;
    do {
        bits = next(31);
        val = bits % n;
        // Rejects the top partial range so every value is equally likely; the sum wraps
        // negative exactly when bits lies in that range.
    } while (static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) - static_cast<std::uint32_t>(val) +
                                       static_cast<std::uint32_t>(n - 1)) < 0);
    return val;
}

bool GRandom::nextBoolean() { return next(1) != 0; }

float GRandom::nextFloat() { return static_cast<float>(next(24)) / static_cast<float>(1 << 24); }

double GRandom::nextDouble() {
    std::int64_t high = static_cast<std::int64_t>(next(26)) << 27;
    std::int64_t low = next(27);
    return static_cast<double>(high + low) * 0x1.0p-53;
}

void GRandom::nextBytes(std::span<std::uint8_t> bytes) {
    constexpr size_t group = INT_SIZE / BYTE_SIZE;
    for (size_t i = 0; i < bytes.size();) {
        std::uint32_t rnd = static_cast<std::uint32_t>(nextInt());
        for (size_t n = std::min(bytes.size() - i, group); n-- > 0; rnd >>= BYTE_SIZE)
            bytes[i++] = static_cast<std::uint8_t>(rnd);
    }
}

}  // namespace g::utils
