// The game binary: parses the command line, builds the scene and runs the frame loop.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/automation/LaunchOptions.h"
#include "engine/automation/Script.h"
#include "engine/automation/ScriptDriver.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdl/SdlRenderDevice.h"
#include "scene/GameScene.h"

namespace {

const std::vector<eng::LaunchOptions::Extra> kGameOptions = {};

int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "tarnwhistle: %s\n", message.c_str());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = eng::LaunchOptions::Parse(argc, argv, kGameOptions, error);
    if (!options) {
        std::fprintf(stderr, "tarnwhistle: %s\n%s", error.c_str(), eng::LaunchOptions::Usage(kGameOptions).c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", eng::LaunchOptions::Usage(kGameOptions).c_str());
        return 0;
    }

    std::optional<eng::Script> script;
    if (options->script) {
        std::ifstream in(*options->script, std::ios::binary);
        if (!in) return Fail("cannot read script " + *options->script, 2);
        std::stringstream text;
        text << in.rdbuf();
        script = eng::Script::Parse(text.str(), error);
        if (!script) return Fail(*options->script + ": " + error, 2);
    }

    eng::Application::SetDataFolder(options->dataDir.value_or(eng::Application::DefaultDataFolder()));
    if (options->language) eng::Application::SetSystemLanguage(*options->language);
    eng::Prefs::Open(eng::Application::persistentDataPath());
    if (options->seed) eng::Random::Seed(*options->seed);
    else eng::Random::SeedFromEntropy();

    eng::EngineConfig config;
    config.headless = options->headless;
    config.screenWidth = options->windowWidth;
    config.screenHeight = options->windowHeight;
    eng::Engine engine(config);
    auto* input = engine.AddSystem<eng::InputSystem>();
    engine.AddSystem<eng::PhysicsSystem2D>();
    engine.AddSystem<eng::AnimationSystem>();
    engine.AddSystem<eng::AudioSystem>();
    // Headless runs draw only when their script takes screenshots.
    bool shots = false;
    if (script)
        for (const auto& c : script->commands()) shots = shots || c.verb == "screenshot";
    eng::RenderDeviceOptions video;
    video.mode = !options->headless ? eng::RenderDeviceOptions::Mode::Window
                 : shots            ? eng::RenderDeviceOptions::Mode::Offscreen
                                    : eng::RenderDeviceOptions::Mode::Null;
    video.width = options->windowWidth;
    video.height = options->windowHeight;
    auto* render = engine.AddSystem<eng::RenderSystem>(eng::SdlRenderDevice::Create(video));

    scene::BuildGameScene(engine);
    engine.StartScene();

    const float dt = static_cast<float>(options->fixedDt.value_or(1.0 / 60.0));
    long frames = 0;
    auto frame = [&] {
        engine.Frame(dt);
        ++frames;
        if (options->frames && frames >= *options->frames) eng::Application::Quit();
    };

    int status = 0;
    if (script) {
        eng::ScriptDriver driver(engine, *input, {frame, [&](const std::string& path, std::string& err) {
                                                      return render->SaveScreenshot(path, err);
                                                  }});
        auto result = driver.Run(*script);
        if (!result.ok) status = Fail(result.message, 1);
    } else {
        while (!eng::Application::quitRequested()) frame();
    }
    engine.Shutdown();
    return status;
}
