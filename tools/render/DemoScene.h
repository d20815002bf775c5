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

// 3600 sprites, one merged mesh of 3600 quads and 20 lights, all in view.
void BuildBenchScene(eng::Engine& engine, const DemoArt& art);

}  // namespace demo
