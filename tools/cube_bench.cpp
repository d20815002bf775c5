// cube_bench: how long the cube maze takes to build, and to draw.
//   cube_bench generate [--runs N] [SIZE...]        generation, headless, no drawing
//   cube_bench draw [--headless] [--size N] [--frames N] [--window WxH]
// `generate` times the first frame of a fresh scene, in which the whole maze is carved,
// built and arranged, beside its floor: a tight 3D backtracker over the same shell, run
// in turn with it. `draw` turns the cube a little every frame and times the frames,
// offscreen with the software renderer (--headless) or in a window (under Xvfb,
// whatever renderer SDL picks there), vertical sync off.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchView.h"
#include "autoplay/BenchFloors.h"
#include "cubemaze/CubeViewControl.h"
#include "cubemaze/MazeGenerator3d2.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render3d/Camera3D.h"
#include "engine/render3d/DirectionalLight3D.h"
#include "engine/render3d/MeshRenderer3D.h"
#include "scene/CubeScene.h"

namespace {

using Clock = std::chrono::steady_clock;

// Pass the earlier time first; the result is in fractional milliseconds, so steps shorter than a
// millisecond are kept.
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

int Generate(int runs, std::vector<int> sizes) {
    if (sizes.empty()) sizes = {5, 10, 20, 30};
    std::printf("%6s %8s %8s %10s %10s %10s %10s %8s\n", "size", "cells", "walls", "min ms", "median ms", "max ms",
                "floor ms", "ratio");
    for (int n : sizes) {
        std::vector<double> ms, floor;
        size_t walls = 0;
        for (int r = 0; r < runs; ++r) {
            eng::Random::Seed(static_cast<std::uint32_t>(r + 1));
            eng::EngineConfig config;
            config.headless = true;
            eng::Engine engine(config);
            engine.AddSystem<eng::RenderSystem>();
            scene::BuildCubeScene(engine, n);
            auto t0 = Clock::now();
            engine.StartScene();
            engine.Frame(1.0f / 60.0f);
            auto t1 = Clock::now();
            ms.push_back(Ms(t0, t1));
            auto* gen = engine.scene().Find("CubeMaze")->GetComponent<MazeGenerator3d2>();
            walls = gen->wallsX.size() + gen->wallsY.size() + gen->wallsZ.size();
            engine.Shutdown();
            floor.push_back(BenchFloors::CarveCubeMs(n));
        }
        const int shell = n * n * n - (n - 2) * (n - 2) * (n - 2);
        const double f = Percentile(floor, 0.5);
        std::printf("%6d %8d %8zu %10.2f %10.2f %10.2f %10.3f %7.1fx\n", n, shell, walls,
                    *std::min_element(ms.begin(), ms.end()), Percentile(ms, 0.5), *std::max_element(ms.begin(), ms.end()),
                    f, Percentile(ms, 0.5) / f);
    }
    return 0;
}

// Returns 1 if no renderer could be added, otherwise prints the figures and returns 0. Both
// averages divide by `frames`, which main keeps at 10 or more.
int Draw(const BenchView& screen, int n, int frames) {
    eng::Random::Seed(1);
    eng::Engine engine(screen.EngineConfig());
    auto* render = screen.AddRenderer(engine, "cube_bench");
    if (!render) return 1;
    scene::BuildCubeScene(engine, n);
    engine.StartScene();
    // This frame takes the cost of building the maze, so it runs before the loop and stays out of
    // the samples.
    engine.Frame(1.0f / 60.0f);
    auto* cam = engine.scene().Find("Main Camera");
    auto* view = cam->GetComponent<CubeViewControl>();
    auto* camera = cam->GetComponent<eng::Camera3D>();

    constexpr int kWarmup = 10;
    std::vector<double> ms, passMs;
    long drawn = 0, sorted = 0;
    // The pass alone, built again into a list of its own: our share of the frame.
    eng::Render3DPass pass;
    eng::DrawList list;
    const int w = render->device().width(), h = render->device().height();
    // The warm-up turns come on top of the requested count: with 300 frames the loop runs 310
    // times and `ms` ends up with 300 entries.
    for (int i = 0; i < kWarmup + frames; ++i) {
        view->Turn({3, 1});  // about a turn every 400 frames, so every side comes round
        auto t0 = Clock::now();
        engine.Frame(1.0f / 60.0f);
        auto t1 = Clock::now();
        if (i < kWarmup) continue;
        ms.push_back(Ms(t0, t1));
        // Emptied before the clock starts, so clearing the previous frame's list is not charged to
        // the pass.
        list.Clear();
        auto p0 = Clock::now();
        // The matrix flips y for a target whose rows run downwards: with h = 600, y = 0 goes to
        // 600 and y = 600 to 0. The pass runs after Frame, with the camera still at the turn just
        // drawn.
        pass.Build(camera->ViewFor(w, h, eng::Affine2D{1, 0, 0, -1, 0, static_cast<float>(h)}),
                   eng::MeshRenderer3D::All(), eng::DirectionalLight3D::Current(), list);
        passMs.push_back(Ms(p0, Clock::now()));
        drawn += camera->lastFrame().drawn;
        sorted += camera->lastFrame().triangles;
    }
    std::printf("device: %s, %d x %d, size %d, %d frames\n", render->device().Name().c_str(), render->device().width(),
                render->device().height(), n, frames);
    // The triangle figures are means with the fraction dropped, while the draw calls are those of
    // the last frame alone.
    std::printf("per frame: %ld triangles in the meshes, %ld drawn (mean), %d draw calls\n", sorted / frames,
                drawn / frames, render->lastFrame().drawCalls);
    std::printf("frame time ms: min %.2f  median %.2f  p99 %.2f  max %.2f\n", Percentile(ms, 0), Percentile(ms, 0.5),
                Percentile(ms, 0.99), Percentile(ms, 1));
    std::printf("of which the 3D pass (cull, light, sort, fill the list) ms: median %.2f  p99 %.2f\n",
                Percentile(passMs, 0.5), Percentile(passMs, 0.99));
    engine.Shutdown();
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: cube_bench generate [--runs N] [SIZE...]\n"
                 "       cube_bench draw [--headless] [--size N] [--frames N] [--window WxH]\n");
    return 2;
}

// Accepts a whole decimal number within lo..hi. Empty text and trailing characters fail, so "12x"
// is refused, and `out` is written on success alone, which leaves the caller's default in place.
bool Number(const char* text, int lo, int hi, int& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    eng::Log::SetEcho(false);
    if (argc < 2) return Usage();
    const std::string mode = argv[1];
    if (mode == "generate") {
        int runs = 5;
        std::vector<int> sizes;
        for (int i = 2; i < argc; ++i) {
            std::string a = argv[i];
            int v = 0;
            // The bounds test comes before ++i, so argv is not read past its end. A bare argument
            // falls through to the size check below.
            if (a == "--runs" && i + 1 < argc && Number(argv[++i], 1, 1000, runs)) continue;
            if (!Number(argv[i], scene::kCubeSizeMin, scene::kCubeSizeMax, v)) return Usage();
            sizes.push_back(v);
        }
        return Generate(runs, sizes);
    }
    if (mode == "draw") {
        BenchView view;
        int n = 10, frames = 300;
        for (int i = 2; i < argc; ++i) {
            std::string a = argv[i];
            // The empty branches do their work in the conditions, which step to the value and
            // store it. If a value is refused, `a` still holds the option name, no later branch
            // matches it, and the chain ends in Usage.
            if (a == "--headless") view.headless = true;
            else if (a == "--size" && i + 1 < argc && Number(argv[++i], scene::kCubeSizeMin, scene::kCubeSizeMax, n)) {}
            else if (a == "--frames" && i + 1 < argc && Number(argv[++i], 10, 100000, frames)) {}
            else if (a == "--window" && i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &view.width, &view.height) == 2) {}
            else return Usage();
        }
        return Draw(view, n, frames);
    }
    return Usage();
}
