// The game's benchmark: carving and finishing mazes, then play at the largest size while
// the bot walks, with frame times and peak memory.
#pragma once

#include <functional>

namespace eng {
class Engine;
}

class Benchmark {
public:
    // `frame` runs one whole frame. Prints a table to standard output; returns 0.
    static int Run(eng::Engine& engine, const std::function<void()>& frame, bool drawing);
};
