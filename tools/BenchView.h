// The screen and drawing device the frame-time benchmarks share: offscreen or a window, vsync off.
#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace eng {
class RenderSystem;
}

struct BenchView {
    bool headless = false;      // the offscreen software renderer instead of a window
    bool softwareOnly = false;  // a window drawn by SDL's software renderer
    int width = 1280, height = 720;

    // The engine's screen of this view's size.
    eng::EngineConfig EngineConfig() const;
    // Adds the render system drawing into this view, vertical sync off so the figures are
    // the cost of a frame, not the display's rate. nullptr, after saying so on stderr in
    // the name of `tool`, when no device can draw.
    eng::RenderSystem* AddRenderer(eng::Engine& engine, const char* tool) const;
};

// The frame time at share `p` (0 the fastest, 1 the slowest) of `ms`, nearest rank.
double Percentile(std::vector<double> ms, double p);
