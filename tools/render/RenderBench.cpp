// tw_render_bench: frame times of 3600 sprites, a merged mesh of 3600 quads and 20 lights.
//   tw_render_bench [--headless] [--software] [--frames N] [--window WxH]
// Headless draws into the offscreen software renderer; otherwise into a window (under
// Xvfb, whatever renderer SDL picks there), with vertical sync off so the figures are
// the cost of a frame, not the display's rate.
#include <algorithm>
#include <chrono>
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
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") view.headless = true;
        else if (a == "--software") view.softwareOnly = true;
        else if (a == "--frames" && i + 1 < argc) frames = std::max(10, std::atoi(argv[++i]));
        else if (a == "--window" && i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &view.width, &view.height) == 2) {}
        else {
            std::fprintf(stderr, "usage: tw_render_bench [--headless] [--software] [--frames N] [--window WxH]\n");
            return 2;
        }
    }
    eng::Log::SetEcho(false);
    eng::Engine engine(view.EngineConfig());
    auto* render = view.AddRenderer(engine, "tw_render_bench");
    if (!render) return 1;
    demo::DemoArt art;
    demo::BuildBenchScene(engine, art);
    engine.StartScene();

    constexpr int kWarmup = 20;  // frames: uploads and first allocations
    std::vector<double> ms;
    ms.reserve(frames);
    for (int i = 0; i < kWarmup + frames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        engine.Frame(1.0f / 60.0f);
        auto t1 = std::chrono::steady_clock::now();
        if (i >= kWarmup) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    const auto& st = render->lastFrame();
    std::printf("device: %s, %d x %d, %d frames\n", render->device().Name().c_str(), render->device().width(),
                render->device().height(), frames);
    std::printf("per frame: %d renderers drawn, %d culled, %d draw calls, %d vertices, %d lights\n", st.renderersDrawn,
                st.renderersCulled, st.drawCalls, st.vertices, st.lights);
    std::printf("frame time ms: min %.2f  median %.2f  p99 %.2f  max %.2f\n", Percentile(ms, 0),
                Percentile(ms, 0.5), Percentile(ms, 0.99), Percentile(ms, 1));
    engine.Shutdown();
    return 0;
}
