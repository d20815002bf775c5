// The game binary: parses the command line, builds the scene and runs the frame loop.
#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "autoplay/AutoPlayer.h"
#include "autoplay/Benchmark.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/automation/LaunchOptions.h"
#include "engine/automation/Script.h"
#include "engine/automation/ScriptDriver.h"
#include "engine/core/Application.h"
#include "engine/core/AssetRoot.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/UrlOpener.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdl/CurlHttpBackend.h"
#include "engine/sdl/OpenAlAudioDevice.h"
#include "engine/sdl/SdlAssetFileAccess.h"
#include "engine/sdl/SdlAppEvents.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlPictureDecoder.h"
#include "engine/sdl/SdlRenderDevice.h"
#include "engine/sdl/SdlUrlOpener.h"
#include "game/ServiceUrls.h"
#include "scene/CubeScene.h"
#include "platform/HouseAdNetwork.h"
#include "scene/GameScene.h"
#include "scene/HouseAdScene.h"
#include "scene/IconArt.h"
#include "services/AdSettings.h"
#include "scene/GameSystems.h"

namespace {

// The flag after each name says whether the option takes a value. Parse and Usage both get this
// table, so an option added here is accepted and listed in the help together; what it does still
// has to be written in main.
const std::vector<eng::LaunchOptions::Extra> kGameOptions = {
    {"autoplay", false, "the game plays itself from the main screen"},
    {"levels", true, "with --autoplay: quit after N levels"},
    {"level-step", true, "with --autoplay: levels the counter advances per exit"},
    {"bench", false, "measure carving, finishing and play; prints a table"},
    {"render", false, "with --bench: draw every frame (needs a display)"},
    {"server", true, "send score, ad and catalogue requests to BASE (http://host:port)"},
    {"scene", true, "the scene to show: game (the default) or cube"},
    {"cube-size", true, "with --scene cube: cells per cube edge, 2 to 30 (default 8)"},
    {"ad-fill", true, "house ads fill or not: fill or nofill (default from assets/ads.json)"},
};

// Which scene --scene and --cube-size ask for; false with `error` on a bad value.
bool ChooseScene(const eng::LaunchOptions& o, bool& cube, int& cubeSize, std::string& error) {
    auto scene = o.extra.find("scene");
    // Without --scene this stays false, which means the game scene, the same as an explicit
    // "game".
    cube = scene != o.extra.end() && scene->second == "cube";
    if (scene != o.extra.end() && !cube && scene->second != "game") {
        error = "unknown scene: " + scene->second + " (game or cube)";
        return false;
    }
    auto size = o.extra.find("cube-size");
    // Leaving cubeSize alone keeps the default the caller put there.
    if (size == o.extra.end()) return true;
    if (!cube) {
        error = "--cube-size goes with --scene cube";
        return false;
    }
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number look bad.
    errno = 0;
    long v = std::strtol(size->second.c_str(), &end, 10);
    // An empty text has to be tested by itself, as strtol then stops at the end with 0. "8x" is
    // refused because parsing stops at the x, and "31" because it lies above the largest size.
    if (size->second.empty() || *end || errno || v < scene::kCubeSizeMin || v > scene::kCubeSizeMax) {
        error = "bad value for --cube-size: " + size->second + " (a whole number from " +
                std::to_string(scene::kCubeSizeMin) + " to " + std::to_string(scene::kCubeSizeMax) + ")";
        return false;
    }
    cubeSize = static_cast<int>(v);
    return true;
}

// Reads an optional whole number from 1 to 1000000. A missing option is no error and leaves `out`
// at the caller's default; a bad one returns false with `error` filled. Overflow needs no errno
// check here, since strtol then returns the largest or smallest long, and both fall outside the
// range.
bool PositiveNumber(const eng::LaunchOptions& o, const std::string& name, int& out, std::string& error) {
    auto it = o.extra.find(name);
    if (it == o.extra.end()) return true;
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 10);
    if (it->second.empty() || *end || v < 1 || v > 1000000) {
        error = "bad value for --" + name + ": " + it->second;
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// A window frame never advances the game by more than this, so a stall (a dragged
// window, a debugger) does not throw the player through a wall.
constexpr float kMaxWindowFrameSeconds = 0.1f;

// A terminal's ^C or a system's shutdown ends the run after the current frame, which
// writes what changed in it.
extern "C" void RequestQuit(int) { eng::Application::Quit(); }

// Hands the code back so that a caller can print and return in one statement. In main, 2 means the
// run could not start as asked and 1 that a script failed while running.
int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "tarnwhistle: %s\n", message.c_str());
    return code;
}

// Returns no script with `error` filled, both when the file cannot be opened and when its text
// does not parse; a parse error gets the path put in front.
std::optional<eng::Script> ReadScript(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read script " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto script = eng::Script::Parse(text.str(), error);
    if (!script) error = path + ": " + error;
    return script;
}

// Looks through the parsed commands before any device exists, because the video mode has to be
// chosen with screenshots in mind.
bool TakesScreenshots(const std::optional<eng::Script>& script) {
    if (!script) return false;
    return std::any_of(script->commands().begin(), script->commands().end(),
                       [](const eng::ScriptCommand& c) { return c.verb == "screenshot"; });
}

}  // namespace

int main(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now();
#if defined(__ANDROID__)
    // The assets and fonts are inside the package: read them through SDL's RWops.
    eng::Resources::Use(std::make_unique<eng::SdlAssetFileAccess>());
#endif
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
    if (options->version) {
        std::printf("tarnwhistle %s\n", TW_VERSION);
        return 0;
    }
    int levels = 0, levelStep = 1;
    if (!PositiveNumber(*options, "levels", levels, error) || !PositiveNumber(*options, "level-step", levelStep, error))
        return Fail(error, 2);
    if ((options->Has("levels") || options->Has("level-step")) && !options->Has("autoplay"))
        return Fail("--levels and --level-step go with --autoplay", 2);
    bool cubeScene = false;
    int cubeSize = scene::kCubeSizeDefault;
    if (!ChooseScene(*options, cubeScene, cubeSize, error)) return Fail(error, 2);
    if (cubeScene && (options->Has("autoplay") || options->Has("bench")))
        return Fail("--autoplay and --bench go with the game scene", 2);
    if (auto it = options->extra.find("server"); it != options->extra.end()) {
        if (!ServiceUrls::IsServerBase(it->second)) return Fail("bad --server (want http://host:port): " + it->second, 2);
        ServiceUrls::SetServerBase(it->second);
    }
    if (auto it = options->extra.find("ad-fill"); it != options->extra.end()) {
        bool fill = true;
        if (!platform::HouseAdOptions::ParseFill(it->second, fill)) return Fail("bad --ad-fill (fill or nofill): " + it->second, 2);
        AdSettings::OverrideFill(fill);
    }
    std::optional<eng::Script> script;
    if (options->script) {
        script = ReadScript(*options->script, error);
        if (!script) return Fail(error, 2);
    }

    if (!eng::Application::SetDataFolder(options->dataDir.value_or(eng::Application::DefaultDataFolder()), &error))
        return Fail(error + " (choose another with --data-dir)", 2);
    // Two games on one folder would each save their own gold over the other's.
    if (!eng::DataFolderLock::Take(eng::Application::persistentDataPath(), &error))
        return Fail(error + " (choose another with --data-dir)", 2);
    if (options->language) eng::Application::SetSystemLanguage(*options->language);
    if (eng::AssetRoot().empty()) eng::Log::Warning("no asset folder beside the game (share/tarnwhistle or assets)");
    else eng::Log::Write("assets: " + eng::AssetRoot());
    eng::Prefs::Open(eng::Application::persistentDataPath());
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, RequestQuit);
    // A benchmark is headless with a fixed seed unless asked to draw.
    const bool bench = options->Has("bench");
    if (bench && !options->seed) options->seed = 1;
    if (options->seed) eng::Random::Seed(*options->seed);
    else eng::Random::SeedFromEntropy();

    const bool headless = options->headless || (bench && !options->Has("render"));
    const eng::RenderDeviceOptions::Mode videoMode = eng::RenderDeviceOptions::ModeFor(headless, TakesScreenshots(script));
    // Before any other thread (the audio mixer, the workers) runs: starting the video may fork.
    // A window nobody can see is a failure, not a reason to play on unseen.
    if (videoMode == eng::RenderDeviceOptions::Mode::Window) {
        const std::string problem = eng::SdlRenderDevice::WindowProblem();
        if (!problem.empty()) return Fail("cannot open a window: " + problem + "; run with --headless to play without one", 2);
    }
    std::unique_ptr<eng::AudioDevice> audio =
        headless ? std::make_unique<eng::NullAudioDevice>() : eng::OpenAlAudioDevice::OpenOrNull();
    // The art and sound take longer than opening the window: both at once.
    if (!cubeScene)
        scene::PrepareGameScene(!dynamic_cast<eng::NullAudioDevice*>(audio.get()),
                                videoMode != eng::RenderDeviceOptions::Mode::Null);

    eng::EngineConfig config;
    config.headless = headless;
    config.screenWidth = options->windowWidth;
    config.screenHeight = options->windowHeight;
    eng::Engine engine(config);

    eng::RenderDeviceOptions video;
    video.mode = videoMode;
    // A drawing benchmark keeps the window's pacing: it measures building a level as a
    // player sees it, and turns the wait off itself where it times the rasteriser.
    video.width = options->windowWidth;
    video.height = options->windowHeight;
    video.fullscreen = options->fullscreen;
    // Painted small: the window manager scales it, and it costs the start a few milliseconds.
    if (videoMode == eng::RenderDeviceOptions::Mode::Window) video.icon = scene::IconArt::Paint(48, scene::IconArt::Layer::Full);
    scene::GameDevices devices;
    devices.audio = std::move(audio);
    devices.http = std::make_unique<eng::CurlHttpBackend>();
    devices.pictures = std::make_unique<eng::SdlPictureDecoder>();
    devices.render = eng::SdlRenderDevice::Create(video);
    auto* sdlDevice = dynamic_cast<eng::SdlRenderDevice*>(devices.render.get());
    const scene::GameSystems systems = scene::AddGameSystems(engine, std::move(devices));
    eng::InputSystem* input = systems.input;
    eng::RenderSystem* render = systems.render;

    eng::SdlInput sdlInput;
    const bool window = sdlDevice && sdlDevice->window();
    if (videoMode == eng::RenderDeviceOptions::Mode::Window && !window) {
        engine.Shutdown();
        return Fail("cannot open a window (see the log above); run with --headless to play without one", 2);
    }
    if (window) {
        sdlInput.AttachWindow(sdlDevice->window());
        sdlInput.OpenAccelerometer();
    }
    // A scripted run only records the addresses it would open, even with a window.
    if (window && !script) eng::UrlOpener::Install(std::make_unique<eng::SdlUrlOpener>());

    if (cubeScene) scene::BuildCubeScene(engine, cubeSize);
    else scene::BuildGameScene(engine);
    if (!cubeScene) {
        platform::HouseAdOptions ads;
        ads.fill = AdSettings::Get().houseAdFill;
        ads.loadSeconds = AdSettings::Get().houseAdLoadSeconds;
        engine.AddSystem<platform::HouseAdNetwork>(ads, scene::BuildHouseAds(engine.scene()));
    }
    if (options->Has("autoplay")) {
        auto* bot = engine.scene().CreateObject("AutoPlayer")->AddComponent<AutoPlayer>();
        bot->levelsWanted = levels;
        bot->levelStep = levelStep;
    }
    engine.StartScene();

    // Headless frames are a fixed step; a window runs on the wall clock unless told.
    bool fixedFrames = headless || bench || options->fixedDt;
    const float fixedDt = static_cast<float>(options->fixedDt.value_or(1.0 / 60.0));
    auto last = std::chrono::steady_clock::now();
    long frames = 0;
    auto frame = [&] {
        if (window) sdlInput.Pump(*input, [&](const SDL_Event& e) { eng::SdlAppEvents::Handle(e, engine); });
        if (engine.applicationPaused()) {
            // In the background: wait for the way back without spinning, and let the first
            // frame back count from then.
            SDL_WaitEventTimeout(nullptr, 100);
            last = std::chrono::steady_clock::now();
            return;
        }
        float dt = fixedDt;
        if (!fixedFrames) {
            auto now = std::chrono::steady_clock::now();
            dt = std::min(std::chrono::duration<float>(now - last).count(), kMaxWindowFrameSeconds);
            last = now;
        }
        engine.Frame(dt);
        ++frames;
        if (options->frames && frames >= *options->frames) eng::Application::Quit();
    };

    int status = 0;
    if (bench) {
        auto realClock = [&](bool on) {
            fixedFrames = !on;
            last = std::chrono::steady_clock::now();
        };
        status = Benchmark::Run(engine, {frame, realClock, launched}, render->device().drawsFrames());
    } else if (script) {
        auto shot = [&](const std::string& path, std::string& err) { return render->SaveScreenshot(path, err); };
        eng::ScriptDriver driver(engine, *input, {frame, shot});
        auto result = driver.Run(*script);
        if (!result.ok) status = Fail(result.message, 1);
    } else {
        while (!eng::Application::quitRequested()) frame();
    }
    engine.Shutdown();
    eng::Prefs::Save();
    return status;
}
