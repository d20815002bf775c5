// Value noise: hashed lattice values blended with a smoothstep.
#include "engine/render/art/ValueNoise.h"

#include <algorithm>
#include <cmath>

#include "engine/render/art/ArtRandom.h"

namespace eng::art {
namespace {
int Wrap(int v, int period) {
    if (period <= 0) return v;
    int m = v % period;
    return m < 0 ? m + period : m;
}
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

float ValueNoise::Lattice(int x, int y, int period, std::uint32_t seed) const {
    return (HashCoords(Wrap(x, period), Wrap(y, period), seed) >> 8) * (1.0f / 16777215.0f);
}

float ValueNoise::SampleAt(float x, float y, int period, std::uint32_t seed) const {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = Smooth(x - fx), ty = Smooth(y - fy);
    float a = Lattice(ix, iy, period, seed), b = Lattice(ix + 1, iy, period, seed);
    float c = Lattice(ix, iy + 1, period, seed), d = Lattice(ix + 1, iy + 1, period, seed);
    float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float ValueNoise::Sample(float x, float y) const { return SampleAt(x, y, period_, seed_); }

float ValueNoise::Fractal(float x, float y, int octaves, float lacunarity, float gain) const {
    octaves = std::clamp(octaves, 1, 16);
    if (period_ > 0) lacunarity = std::max(1.0f, std::round(lacunarity));
    float sum = 0, weight = 1, total = 0, freq = 1;
    for (int i = 0; i < octaves; ++i) {
        int period = period_ > 0 ? static_cast<int>(std::lround(period_ * freq)) : 0;
        // Each octave gets its own seed so that the layers do not line up.
        sum += SampleAt(x * freq, y * freq, period, seed_ + 0x9E3779B9u * static_cast<std::uint32_t>(i)) * weight;
        total += weight;
        weight *= gain;
        freq *= lacunarity;
    }
    return total > 0 ? sum / total : 0.0f;
}

}  // namespace eng::art
