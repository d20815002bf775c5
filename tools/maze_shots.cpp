// Draws a 20 x 20 maze of each dungeon type and saves screenshots: whole, close up, loading.
//
//   maze_shots OUTDIR [--size N]
//
// Needs a display (a window under Xvfb will do). For each look it writes
//   OUTDIR/<look>-whole.png     the whole maze, fully lit, to judge the art
//   OUTDIR/<look>-dark.png      the whole maze in the dungeon's darkness: the torches
//   OUTDIR/<look>-entrance.png  close up on the way in, lit as by the player's light
//   OUTDIR/<look>-exit.png      close up on the way out
// and OUTDIR/loading.png half way through carving.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/Lighting2D.h"
#include "engine/render/RenderDeviceOptions.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdl/SdlRenderDevice.h"
#include "maze/MazeGenerator2d.h"
#include "scene/MazeTemplates.h"

namespace {

constexpr float kDt = 1.0f / 60;
const char* const kLooks[] = {"stone", "wood", "sand"};

// A seed whose first draw in [0, 3) is `type`: GenerateMaze draws the dungeon type first.
unsigned SeedForType(int type, unsigned from) {
    for (unsigned s = from;; ++s) {
        eng::Random::Seed(s);
        if (eng::Random::Range(0, 3) == type) return s;
    }
}

bool Shot(eng::RenderSystem& render, eng::Engine& engine, const std::string& path) {
    engine.Frame(kDt);
    std::string error;
    if (!render.SaveScreenshot(path, error)) {
        std::fprintf(stderr, "maze_shots: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    std::printf("%s (%d draw calls)\n", path.c_str(), render.lastFrame().drawCalls);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: maze_shots OUTDIR [--size N]\n");
        return 2;
    }
    std::string out = argv[1];
    int size = 20;
    if (argc >= 4 && !std::strcmp(argv[2], "--size")) size = std::atoi(argv[3]);
    eng::Log::SetEcho(false);
    for (int type = 0; type < 3; ++type) {
        eng::Engine engine;
        eng::RenderDeviceOptions options;
        options.mode = eng::RenderDeviceOptions::Mode::Window;
        options.vsync = false;
        auto* render = engine.AddSystem<eng::RenderSystem>(eng::SdlRenderDevice::Create(options));
        eng::GameObject* cameraObject = engine.scene().CreateObject("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform().SetLocalPosition({0, 0, -10});
        auto* camera = cameraObject->AddComponent<eng::Camera>();
        auto* lighting = cameraObject->AddComponent<eng::Lighting2D>();
        lighting->SetEnabled(false);
        auto* gen = cameraObject->AddComponent<MazeGenerator2d>();
        scene::BuildMazeTemplates(engine.scene(), *gen);
        // Stands in for the player's own light in the close-ups.
        eng::GameObject* lamp = engine.scene().CreateObject("Lamp");
        auto* lampLight = lamp->AddComponent<eng::Light2D>();
        lampLight->radius = 4.0f;
        lampLight->color = eng::Color(1.0f, 0.93f, 0.8f);
        lamp->SetActive(false);
        engine.StartScene();
        engine.Frame(kDt);

        eng::Random::Seed(SeedForType(type, 40 + type));
        gen->GenerateMaze(size, 0, false);
        long frames = 0;
        while (!eng::Log::Contains("game ready!") && frames < 100000) {
            engine.Frame(kDt);
            ++frames;
            if (type == 0 && frames == size * size / 2 && !Shot(*render, engine, out + "/loading.png")) return 1;
        }
        eng::Log::Clear();
        for (int i = 0; i < 40; ++i) engine.Frame(kDt);  // the flames catch

        std::string base = out + "/" + kLooks[type];
        cameraObject->transform().SetPosition({0, 0, -10});
        camera->orthographicSize = size * 0.5f + 0.8f;
        if (!Shot(*render, engine, base + "-whole.png")) return 1;
        lighting->SetEnabled(true);
        if (!Shot(*render, engine, base + "-dark.png")) return 1;

        camera->orthographicSize = 2.6f;
        eng::Vec3 s = gen->startCell->transform().position();
        eng::Vec3 e = gen->endCell->transform().position();
        lamp->SetActive(true);
        cameraObject->transform().SetPosition({s.x + 1.8f, s.y - 1.0f, -10});
        lamp->transform().SetPosition({s.x + 1.0f, s.y - 0.5f, 0});
        if (!Shot(*render, engine, base + "-entrance.png")) return 1;
        cameraObject->transform().SetPosition({e.x - 1.8f, e.y + 1.0f, -10});
        lamp->transform().SetPosition({e.x - 1.0f, e.y + 0.5f, 0});
        if (!Shot(*render, engine, base + "-exit.png")) return 1;
    }
    return 0;
}
