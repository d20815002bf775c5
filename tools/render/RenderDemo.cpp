// tw_render_demo: the render test scene, driven by an automation script.
//   tw_render_demo [--headless] [--window WxH] [--fullscreen] --script FILE
#include <cstdio>
#include <fstream>
#include <sstream>

#include "DemoScene.h"
#include "engine/automation/LaunchOptions.h"
#include "engine/automation/Script.h"
#include "engine/automation/ScriptDriver.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdl/SdlRenderDevice.h"

namespace {
// True as soon as one command is a screenshot; an empty script gives false. The answer helps main
// pick the render device's mode.
bool WantsFrames(const eng::Script& s) {
    for (const auto& c : s.commands())
        if (c.verb == "screenshot") return true;
    return false;
}
}  // namespace

// Exits with 2 for bad options or an unusable script, 1 when the script fails while running, and 0
// on success.
int main(int argc, char** argv) {
    std::string error;
    auto options = eng::LaunchOptions::Parse(argc, argv, {}, error);
    if (!options || !options->script) {
        std::fprintf(stderr, "tw_render_demo: %s\nusage: tw_render_demo [--headless] [--window WxH] --script FILE\n",
                     error.c_str());
        return 2;
    }
    // Binary mode keeps line ends as they are in the file on every platform.
    std::ifstream in(*options->script, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto script = eng::Script::Parse(text.str(), error);
    // A file that failed to open leaves the stream in a failed state, so it is refused here even
    // if its empty text parses.
    if (!in || !script) {
        std::fprintf(stderr, "tw_render_demo: %s: %s\n", options->script->c_str(), error.c_str());
        return 2;
    }

    eng::EngineConfig config;
    config.headless = options->headless;
    config.screenWidth = options->windowWidth;
    config.screenHeight = options->windowHeight;
    eng::Engine engine(config);
    auto* input = engine.AddSystem<eng::InputSystem>();
    eng::RenderDeviceOptions ro;
    // The script has to be parsed by now, since its commands help decide the mode.
    ro.mode = eng::RenderDeviceOptions::ModeFor(options->headless, WantsFrames(*script));
    ro.width = options->windowWidth;
    ro.height = options->windowHeight;
    ro.fullscreen = options->fullscreen;
    auto* render = engine.AddSystem<eng::RenderSystem>(eng::SdlRenderDevice::Create(ro));

    demo::DemoArt art;
    demo::BuildDemoScene(engine, art);
    engine.StartScene();

    // Each frame advances by this same step, whatever the real time taken: by default 120 frames
    // make 2 seconds.
    const float dt = static_cast<float>(options->fixedDt.value_or(1.0 / 60.0));
    // Both callbacks capture by reference, so the engine and its render system must stay alive
    // until Run returns.
    eng::ScriptDriver driver(engine, *input,
                             {[&] { engine.Frame(dt); },
                              [&](const std::string& path, std::string& err) { return render->SaveScreenshot(path, err); }});
    auto result = driver.Run(*script);
    // Comes before the result is checked, so a failed script also shuts the engine down.
    engine.Shutdown();
    if (!result.ok) {
        std::fprintf(stderr, "tw_render_demo: %s\n", result.message.c_str());
        return 1;
    }
    return 0;
}
