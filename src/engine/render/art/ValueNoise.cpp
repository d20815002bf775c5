// Value noise: hashed lattice values blended with a smoothstep.
#include "engine/render/art/ValueNoise.h"

#include <algorithm>
#include <cmath>

#include "engine/render/art/ArtRandom.h"

namespace eng::art {
namespace {
// Hashes integer lattice points to values and blends the four corners around a sample point.
// Octaves plans the layers of a fractal sum; Fractal evaluates them for one point, and FractalGrid
// does so for a block of points while reusing lattice rows. The two must keep the same arithmetic,
// so a change to SampleAt has to be repeated in the grid's inner loop. Results depend only on the
// arguments, the seed and the period, so calls may come in any order.
int Wrap(int v, int period) {
    if (period <= 0) return v;
    int m = v % period;
    // In C++ the remainder takes the sign of v: -1 with period 8 leaves -1, which must become 7
    // for the tiling to hold left of zero.
    return m < 0 ? m + period : m;
}
// The slope is zero at 0 and 1, so neighbouring cells meet without a crease; 0.25 maps to 0.15625.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

float ValueNoise::Lattice(int x, int y, int period, std::uint32_t seed) const {
    // The shift leaves 24 bits, which a float holds exactly, and 16777215 maps to 1.
    return (HashCoords(Wrap(x, period), Wrap(y, period), seed) >> 8) * (1.0f / 16777215.0f);
}

float ValueNoise::SampleAt(float x, float y, int period, std::uint32_t seed) const {
    // A plain cast would round towards zero: -0.3 must fall in cell -1 with fraction 0.7, not in
    // cell 0.
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = Smooth(x - fx), ty = Smooth(y - fy);
    float a = Lattice(ix, iy, period, seed), b = Lattice(ix + 1, iy, period, seed);
    float c = Lattice(ix, iy + 1, period, seed), d = Lattice(ix + 1, iy + 1, period, seed);
    float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float ValueNoise::Sample(float x, float y) const { return SampleAt(x, y, period_, seed_); }

ValueNoise::Layers ValueNoise::Octaves(int octaves, float lacunarity, float gain) const {
    Layers layers;
    // Zero or negative counts act as one layer, and the upper limit is the size of the fixed
    // array.
    layers.count = std::clamp(octaves, 1, static_cast<int>(layers.octave.size()));
    if (period_ > 0) lacunarity = std::max(1.0f, std::round(lacunarity));
    float weight = 1, freq = 1;
    for (int i = 0; i < layers.count; ++i) {
        // The period is counted in the layer's own cells: period 8 at frequency 4 gives 32 fine
        // cells, the same length as 8 coarse ones, so the layers repeat together.
        int period = period_ > 0 ? static_cast<int>(std::lround(period_ * freq)) : 0;
        // Each octave gets its own seed so that the layers do not line up.
        layers.octave[i] = {period, seed_ + 0x9E3779B9u * static_cast<std::uint32_t>(i), weight, freq};
        layers.total += weight;
        weight *= gain;
        freq *= lacunarity;
    }
    return layers;
}

float ValueNoise::Fractal(float x, float y, int octaves, float lacunarity, float gain) const {
    const Layers layers = Octaves(octaves, lacunarity, gain);
    float sum = 0;
    for (int i = 0; i < layers.count; ++i) {
        const Octave& o = layers.octave[i];
        sum += SampleAt(x * o.freq, y * o.freq, o.period, o.seed) * o.weight;
    }
    // Dividing by the weight sum restores the range: three layers with gain 0.5 weigh 1.75 in
    // total.
    return layers.total > 0 ? sum / layers.total : 0.0f;
}

std::vector<float> ValueNoise::FractalGrid(int x0, int y0, int width, int height, float scale, int octaves,
                                           float lacunarity, float gain) const {
    // A negative size would turn into a huge count when cast to size_t.
    width = std::max(0, width);
    height = std::max(0, height);
    std::vector<float> sum(static_cast<size_t>(width) * height, 0.0f);
    if (sum.empty()) return sum;
    const Layers layers = Octaves(octaves, lacunarity, gain);
    // Each step below is SampleAt's, in its order, so that every value matches Fractal's.
    std::vector<int> cellX(width);
    std::vector<float> smoothX(width);
    std::vector<float> top, bottom;  // lattice values of the rows above and below a point
    for (int layer = 0; layer < layers.count; ++layer) {
        const Octave& o = layers.octave[layer];
        for (int i = 0; i < width; ++i) {
            // Columns are the same for every row, so cell and fraction are worked out once per
            // layer. The multiplication order follows Fractal's; regrouping it could change the
            // rounding.
            float x = static_cast<float>(x0 + i) * scale * o.freq;
            float fx = std::floor(x);
            cellX[i] = static_cast<int>(fx);
            smoothX[i] = Smooth(x - fx);
        }
        // Cells grow with x (scale > 0) or shrink (scale < 0): take the span either way.
        auto [lo, hi] = std::minmax_element(cellX.begin(), cellX.end());
        const int first = *lo;
        // One extra for the inclusive end and one for the right-hand neighbour: cells 3 to 7 need
        // the six values 3 to 8.
        const size_t span = static_cast<size_t>(*hi - first) + 2;
        // At width 100 the limit is 402. A step of 8 cells per point covers cells 0 to 792, a span
        // of 794, so it goes point by point.
        if (span > 4 * static_cast<size_t>(width) + 2) {
            // Cells far smaller than a point: no lattice value is shared, sample each point.
            for (int j = 0; j < height; ++j) {
                float y = static_cast<float>(y0 + j) * scale * o.freq;
                float* out = sum.data() + static_cast<size_t>(j) * width;
                for (int i = 0; i < width; ++i) {
                    float x = static_cast<float>(x0 + i) * scale * o.freq;
                    out[i] += SampleAt(x, y, o.period, o.seed) * o.weight;
                }
            }
            continue;
        }
        top.resize(span);
        bottom.resize(span);
        // Reset for each layer, because the buffers still hold the last layer's values and a first
        // row in cell 0 would match rowCell's starting value.
        bool haveRow = false;
        int rowCell = 0;
        for (int j = 0; j < height; ++j) {
            float y = static_cast<float>(y0 + j) * scale * o.freq;
            float fy = std::floor(y);
            int iy = static_cast<int>(fy);
            float ty = Smooth(y - fy);
            // With 32 points per cell, 32 rows in a row share one pair of lattice rows.
            if (!haveRow || iy != rowCell) {
                for (size_t k = 0; k < span; ++k) {
                    top[k] = Lattice(first + static_cast<int>(k), iy, o.period, o.seed);
                    bottom[k] = Lattice(first + static_cast<int>(k), iy + 1, o.period, o.seed);
                }
                haveRow = true;
                rowCell = iy;
            }
            float* out = sum.data() + static_cast<size_t>(j) * width;
            for (int i = 0; i < width; ++i) {
                // k is at most span - 2, so k + 1 stays inside both rows.
                size_t k = static_cast<size_t>(cellX[i] - first);
                float tx = smoothX[i];
                float a = top[k], b = top[k + 1], c = bottom[k], d = bottom[k + 1];
                float upper = a + (b - a) * tx, lower = c + (d - c) * tx;
                out[i] += (upper + (lower - upper) * ty) * o.weight;
            }
        }
    }
    for (float& v : sum) v = layers.total > 0 ? v / layers.total : 0.0f;
    return sum;
}

}  // namespace eng::art
