// The small test scene of the render demo, and the heavy one of the benchmark.
#pragma once

#include "DemoArt.h"

namespace eng {
class Engine;
}

namespace demo {

// Sprites on every sorting layer, a merged maze mesh, text in six languages, a particle
// burst and two lights in a dark maze, seen by a camera of half-height 5.
void BuildDemoScene(eng::Engine& engine, const DemoArt& art);

struct BenchOptions {
    float viewHalfHeight = 31;  // world units: 31 shows it all, 5 is the game's close view
    int chunk = 0;              // cells a side of each floor mesh; 0: one merged mesh
};

// 3600 sprites, a floor of 3600 quads and 20 lights on a 60 x 60 grid.
void BuildBenchScene(eng::Engine& engine, const DemoArt& art, const BenchOptions& options = {});

}  // namespace demo
