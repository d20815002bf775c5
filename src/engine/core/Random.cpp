// The shared generator: a Mersenne Twister with unbiased range reduction.
#include "engine/core/Random.h"

#include <random>

namespace eng {
namespace {
std::mt19937& Engine() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}
}  // namespace

void Random::Seed(std::uint32_t seed) { Engine().seed(seed); }
void Random::SeedFromEntropy() { Engine().seed(std::random_device{}()); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    std::uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
    std::uint32_t x;
    do {
        x = Engine()();
    } while (x >= limit);
    return static_cast<int>(static_cast<std::int64_t>(a) + x % span);
}

float Random::value() {
    // 24 bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    std::uint32_t x = Engine()() >> 8;
    return static_cast<float>(x) / 16777215.0f;
}

float Random::Range(float a, float b) {
    float v = a + (b - a) * value();
    // Guard rounding at the ends so the result stays inside [a, b].
    if (a <= b) return v < a ? a : (v > b ? b : v);
    return v > a ? a : (v < b ? b : v);
}

}  // namespace eng
