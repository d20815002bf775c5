// Smooth seeded value noise, optionally tiling, with fractal sums of octaves.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace eng::art {

class ValueNoise {
public:
    // `period` > 0 makes the noise repeat every `period` lattice cells in x and y, so a
    // tile painted from it joins its neighbours without a seam; 0 never repeats.
    explicit ValueNoise(std::uint32_t seed, int period = 0) : seed_(seed), period_(period) {}

    // In [0, 1], smooth (C1) between lattice points, lattice cells one unit wide.
    float Sample(float x, float y) const;
    // Sum of `octaves` layers, each `lacunarity` times finer and `gain` times weaker,
    // normalised back into [0, 1]. With a period the lacunarity is rounded to an integer
    // so that every octave still tiles.
    float Fractal(float x, float y, int octaves, float lacunarity = 2.0f, float gain = 0.5f) const;
    // Fractal(x * scale, y * scale, ...) for the integer points x in [x0, x0 + width) and
    // y in [y0, y0 + height), row by row: the very same values, but each lattice value is
    // hashed once per row instead of four times per point, which is what painting a
    // whole picture of noise costs.
    std::vector<float> FractalGrid(int x0, int y0, int width, int height, float scale, int octaves,
                                   float lacunarity = 2.0f, float gain = 0.5f) const;

private:
    // One layer of a fractal sum: its lattice period and seed, weight and frequency.
    struct Octave {
        int period;
        std::uint32_t seed;
        float weight;
        float freq;
    };
    // The layers of Fractal(..., octaves, lacunarity, gain) and the sum of their weights;
    // a fixed array, as Fractal runs once per pixel and must not allocate.
    struct Layers {
        std::array<Octave, 16> octave;
        int count = 0;
        float total = 0;
    };
    Layers Octaves(int octaves, float lacunarity, float gain) const;
    float Lattice(int x, int y, int period, std::uint32_t seed) const;
    float SampleAt(float x, float y, int period, std::uint32_t seed) const;

    std::uint32_t seed_;
    int period_;
};

}  // namespace eng::art
