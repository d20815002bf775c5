// Smooth seeded value noise, optionally tiling, with fractal sums of octaves.
#pragma once

#include <cstdint>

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

private:
    float Lattice(int x, int y, int period, std::uint32_t seed) const;
    float SampleAt(float x, float y, int period, std::uint32_t seed) const;

    std::uint32_t seed_;
    int period_;
};

}  // namespace eng::art
