// tw_render_bench: frame times of 3600 sprites, a floor of 3600 quads and 20 lights.
//   tw_render_bench [--headless] [--software] [--frames N] [--window WxH] [--view H] [--chunk N]
// Headless draws into the offscreen software renderer; otherwise into a window (under
// Xvfb, whatever renderer SDL picks there), with vertical sync off so the figures are
// the cost of a frame, not the display's rate. `--view H` sets the camera's half-height
// in world units (default 31: all in view; 5 is the game's close view, and the camera
// then sweeps across the scene); `--chunk N` splits the floor into meshes of N x N cells.
// The main thread's share (the frame less the present) is shown apart from the present.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BenchView.h"
#include "DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

int main(int argc, char** argv) {
    BenchView view;
    int frames = 300;
    demo::BenchOptions scene;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") view.headless = true;
        else if (a == "--software") view.softwareOnly = true;
        else if (a == "--frames" && i + 1 < argc) frames = std::max(10, std::atoi(argv[++i]));
        else if (a == "--window" && i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &view.width, &view.height) == 2) {}
        else if (a == "--view" && i + 1 < argc && (scene.viewHalfHeight = std::strtof(argv[++i], nullptr)) > 0) {}
        else if (a == "--chunk" && i + 1 < argc && (scene.chunk = std::atoi(argv[++i])) > 0) {}
        else {
            std::fprintf(stderr, "usage: tw_render_bench [--headless] [--software] [--frames N] [--window WxH] "
                                 "[--view H] [--chunk N]\n");
            return 2;
        }
    }
    eng::Log::SetEcho(false);
    eng::Engine engine(view.EngineConfig());
    auto* render = view.AddRenderer(engine, "tw_render_bench");
    if (!render) return 1;
    demo::DemoArt art;
    demo::BuildBenchScene(engine, art, scene);
    engine.StartScene();
    eng::GameObject* cam = engine.scene().FindWithTag("MainCamera");
    // A close view sweeps across the scene, so what is on screen changes every frame.
    const bool sweep = cam && scene.viewHalfHeight < 31;

    constexpr int kWarmup = 20;  // frames: uploads and first allocations
    std::vector<double> ms, work, present;
    ms.reserve(frames);
    long drawn = 0, culled = 0, vertices = 0;
    for (int i = 0; i < kWarmup + frames; ++i) {
        if (sweep) {
            const float t = i / 60.0f;
            cam->transform().SetLocalPosition({22 * std::sin(t * 0.9f), 22 * std::cos(t * 0.7f), -10});
        }
        auto t0 = std::chrono::steady_clock::now();
        engine.Frame(1.0f / 60.0f);
        auto t1 = std::chrono::steady_clock::now();
        if (i < kWarmup) continue;
        const auto& st = render->lastFrame();
        const double whole = std::chrono::duration<double, std::milli>(t1 - t0).count();
        ms.push_back(whole);
        present.push_back(st.presentSeconds * 1000.0);
        work.push_back(whole - present.back());
        drawn += st.renderersDrawn;
        culled += st.renderersCulled;
        vertices += st.vertices;
    }
    const auto& st = render->lastFrame();
    std::printf("device: %s, %d x %d, %d frames\n", render->device().Name().c_str(), render->device().width(),
                render->device().height(), frames);
    std::printf("per frame (mean): %ld renderers drawn, %ld culled, %d draw calls, %ld vertices, %d lights\n",
                drawn / frames, culled / frames, st.drawCalls, vertices / frames, st.lights);
    std::printf("frame time ms: min %.2f  median %.2f  p99 %.2f  max %.2f\n", Percentile(ms, 0),
                Percentile(ms, 0.5), Percentile(ms, 0.99), Percentile(ms, 1));
    std::printf("main thread (no present) ms: median %.3f  p99 %.3f\n", Percentile(work, 0.5), Percentile(work, 0.99));
    std::printf("present ms: median %.3f  p99 %.3f\n", Percentile(present, 0.5), Percentile(present, 0.99));
    engine.Shutdown();
    return 0;
}
