// The shared generator: a Mersenne Twister with unbiased range reduction.
#include "engine/core/Random.h"

namespace eng {
namespace {
struct Shared {
    std::uint32_t seed = std::random_device{}();
    unsigned seedings = 1;
    std::mt19937 gen{seed};
};
Shared& State() {
    static Shared s;
    return s;
}
}  // namespace

void Random::Seed(std::uint32_t seed) {
    Shared& s = State();
    s.seed = seed;
    ++s.seedings;
    s.gen.seed(seed);
}
void Random::SeedFromEntropy() { Seed(std::random_device{}()); }

std::uint32_t Random::seed() { return State().seed; }
unsigned Random::seedings() { return State().seedings; }

int Random::Range(std::mt19937& gen, int a, int b) {
    if (b <= a) return a;
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    std::uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
    std::uint32_t x;
    do {
        x = gen();
    } while (x >= limit);
    return static_cast<int>(static_cast<std::int64_t>(a) + x % span);
}

int Random::Range(int a, int b) { return Range(State().gen, a, b); }

float Random::value() {
    // 24 bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    std::uint32_t x = State().gen() >> 8;
    return static_cast<float>(x) / 16777215.0f;
}

float Random::Range(float a, float b) {
    float v = a + (b - a) * value();
    // Guard rounding at the ends so the result stays inside [a, b].
    if (a <= b) return v < a ? a : (v > b ? b : v);
    return v > a ? a : (v < b ? b : v);
}

int RandomApart::Range(int a, int b) {
    if (seeding_ != Random::seedings()) {
        seeding_ = Random::seedings();
        std::seed_seq mix{Random::seed(), salt_};
        gen_.seed(mix);
    }
    return Random::Range(gen_, a, b);
}

}  // namespace eng
