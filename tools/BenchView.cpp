// The benchmarks' shared screen and drawing device.
#include "BenchView.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/RenderSystem.h"
#include "engine/sdl/SdlRenderDevice.h"

eng::EngineConfig BenchView::EngineConfig() const {
    eng::EngineConfig config;
    config.headless = headless;
    config.screenWidth = width;
    config.screenHeight = height;
    return config;
}

// The device is asked whether it draws only after its system has joined the engine, so a nullptr
// result still leaves that system added.
eng::RenderSystem* BenchView::AddRenderer(eng::Engine& engine, const char* tool) const {
    eng::RenderDeviceOptions ro;
    ro.mode = headless ? eng::RenderDeviceOptions::Mode::Offscreen : eng::RenderDeviceOptions::Mode::Window;
    ro.width = width;
    ro.height = height;
    ro.vsync = false;
    ro.softwareOnly = softwareOnly;
    auto* render = engine.AddSystem<eng::RenderSystem>(eng::SdlRenderDevice::Create(ro));
    if (render->device().drawsFrames()) return render;
    std::fprintf(stderr, "%s: no renderer could be made\n", tool);
    return nullptr;
}

// `ms` must hold at least one value. It is taken by value, so sorting leaves the caller's order
// alone. Adding 0.5 before truncating rounds to the nearest index: five values at p = 0.5 give
// 2.5, so index 2.
double Percentile(std::vector<double> ms, double p) {
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, static_cast<size_t>(p * (ms.size() - 1) + 0.5))];
}
