// The game's benchmark: start-up, building, finishing and clearing mazes, then play at the
// largest size while the bot walks; frame times, present times, peak memory, each target.
#pragma once

#include <chrono>
#include <functional>

namespace eng {
class Engine;
}

class Benchmark {
public:
    struct Hooks {
        // Runs one whole frame.
        std::function<void()> frame;
        // Frames on the wall clock (true, as a window plays) or on the fixed step.
        std::function<void(bool)> realClock;
        // When the process entered main, for the time to the first frame.
        std::chrono::steady_clock::time_point launched;
    };
    // Prints the figures and the targets to standard output; returns 0, or 1 when the
    // scene has no flow controller.
    static int Run(eng::Engine& engine, const Hooks& hooks, bool drawing);
};
