// Measures the zombies' own work per frame on a 60 x 60 maze with 25 zombies (not a test).
//
//   zombie_bench [--size N] [--zombies Z] [--seconds S] [--seed K]
//
// The game's generator carves the maze and lays its tiles (the real wall colliders), the
// zombies are copies of the real template on interior cells more than 5 units from the
// entrance, where a player stands. For a minute of game time at 60 frames a second, a
// driver runs every zombie's per-frame and physics-step handlers itself and times them:
// the decisions with their box casts and rays, the moans, the steering. The whole frame
// (physics step, animation, audio, the rest) is timed too, for scale.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "actors/Enemy.h"
#include "actors/PlayerTunables.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/internal/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "maze/MazeGenerator2d.h"
#include "scene/GameScene.h"
#include "scene/GameSystems.h"
#include "scene/MazeTemplates.h"
#include "scene/ZombieTemplate.h"

namespace {

using Clock = std::chrono::steady_clock;
double Us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }
constexpr float kDt = 1.0f / 60;

// Runs the zombies' handlers in place of the engine, so that their time can be taken.
class ZombieDriver : public eng::Behaviour {
    TW_COMPONENT(ZombieDriver)
public:
    std::vector<Enemy*> zombies;
    double frameUs = 0;  // this frame's zombie work so far
    double flushUs = 0;  // this frame's catching up of the physics world before the decisions

    void Update() override {
        // The first query after bodies or animated parts moved brings the physics world
        // up to date; take that apart from the zombies' own work.
        auto t0 = Clock::now();
        eng::PhysicsSystem2D::current()->world().Flush();
        flushUs += Us(Clock::now() - t0);
        Timed([&](Enemy& e) { e.Update(); });
    }
    void FixedUpdate() override {
        double before = frameUs;
        Timed([&](Enemy& e) { e.FixedUpdate(); });
        stepUs += frameUs - before;
    }
    double stepUs = 0;

private:
    template <class Fn>
    void Timed(Fn fn) {
        auto t0 = Clock::now();
        for (Enemy* e : zombies) fn(*e);
        frameUs += Us(Clock::now() - t0);
    }
};

struct Stats {
    double min, median, p99, max, mean;
};

Stats Summarise(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5))]; };
    return {v.front(), at(0.5), at(0.99), v.back(), sum / v.size()};
}

void Print(const char* what, const Stats& s) {
    std::printf("  %-34s min %7.1f  median %7.1f  p99 %7.1f  max %7.1f  mean %7.1f us\n", what, s.min, s.median,
                s.p99, s.max, s.mean);
}

}  // namespace

int main(int argc, char** argv) {
    int size = 60, zombies = 25;
    float seconds = 60;
    unsigned seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--size")) size = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--zombies")) zombies = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seconds")) seconds = static_cast<float>(std::atof(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--seed")) seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
    }
    if (size < 6 || size > 60 || size % 2 || zombies < 1 || seconds <= 0) {
        std::fprintf(stderr, "usage: zombie_bench [--size EVEN 6..60] [--zombies Z>=1] [--seconds S>0] [--seed K]\n");
        return 2;
    }
    eng::Log::SetEcho(false);
    eng::Engine engine;
    scene::SetupLayers();
    scene::AddGameSystems(engine);
    auto& scene = engine.scene();

    // The maze: carved by the game's generator and tiled with its templates.
    eng::GameObject* camera = scene.CreateObject("Main Camera");
    camera->tag = "MainCamera";
    auto* gen = camera->AddComponent<MazeGenerator2d>();
    scene::BuildMazeTemplates(scene, *gen);
    engine.StartScene();
    engine.Frame(kDt);
    eng::Random::Seed(seed);
    gen->GenerateMaze(size, 0, false);
    gen->StopCoroutine("WhaitAndContinue");
    while (gen->visPoints().size() < static_cast<size_t>(size * size)) gen->ContinueBuild();
    gen->PlaceCells();

    // A player standing at the entrance, and the zombies on interior cells away from it.
    const eng::Vec2 start = gen->startPoint;
    eng::GameObject* player = scene.CreateObject("Player(Clone)");
    player->tag = "Player";
    player->layer = eng::Layers::NameToLayer("Player");
    player->transform().SetPosition({start, 0});
    auto* pb = player->AddComponent<eng::Rigidbody2D>();
    pb->SetIsKinematic(true);
    player->AddComponent<eng::CircleCollider2D>(PlayerTunables::kRadius);

    eng::GameObject* tpl = scene::BuildZombieTemplate(scene);
    eng::GameObject* driverObject = scene.CreateObject("ZombieDriver");
    auto* driver = driverObject->AddComponent<ZombieDriver>();
    while (static_cast<int>(driver->zombies.size()) < zombies) {
        eng::Vec2 cell{static_cast<float>(eng::Random::Range(1, size - 1)),
                       static_cast<float>(eng::Random::Range(1, size - 1))};
        if (eng::Vec2::Distance(cell, start) <= 5.0f) continue;
        Enemy* e = scene.Instantiate(*tpl, {cell, 0}, eng::Quat::Identity())->GetComponent<Enemy>();
        e->SetEnabled(false);  // the driver calls its handlers
        driver->zombies.push_back(e);
    }

    const int frames = static_cast<int>(seconds / kDt);
    std::vector<double> zombieUs, frameUs, flushUs, stepPart;
    zombieUs.reserve(frames);
    frameUs.reserve(frames);
    long chasingFrames = 0;
    double travelled = 0;
    std::vector<eng::Vec2> last;
    for (Enemy* e : driver->zombies) last.push_back(e->transform().position().xy());
    for (int f = 0; f < frames; ++f) {
        driver->frameUs = 0;
        driver->flushUs = 0;
        driver->stepUs = 0;
        auto t0 = Clock::now();
        engine.Frame(kDt);
        frameUs.push_back(Us(Clock::now() - t0));
        zombieUs.push_back(driver->frameUs);
        flushUs.push_back(driver->flushUs);
        stepPart.push_back(driver->stepUs);
        for (size_t i = 0; i < driver->zombies.size(); ++i) {
            Enemy* e = driver->zombies[i];
            chasingFrames += e->chasing();
            eng::Vec2 p = e->transform().position().xy();
            travelled += eng::Vec2::Distance(p, last[i]);
            last[i] = p;
        }
    }

    std::printf("zombie_bench: %d x %d maze, %d zombies, %d frames (%.0f s of game time at 60 fps), %d colliders\n",
                size, size, zombies, frames, seconds, eng::PhysicsSystem2D::current()->colliderCount());
    Print("zombie work per frame", Summarise(zombieUs));
    // Every zombie makes its first decision in its first frame; the randomised periods
    // spread them out only over the following seconds.
    const size_t settled = std::min(zombieUs.size() - 1, static_cast<size_t>(10.0f / kDt));
    Print("  the same after the first 10 s",
          Summarise(std::vector<double>(zombieUs.begin() + static_cast<long>(settled), zombieUs.end())));
    Print("  of which physics-step handlers", Summarise(stepPart));
    Print("physics catch-up before decisions", Summarise(flushUs));
    Print("whole frame", Summarise(frameUs));
    std::printf("  zombies chasing: %.1f %% of zombie-frames; mean distance walked %.1f units per zombie\n",
                100.0 * chasingFrames / (static_cast<double>(frames) * zombies), travelled / zombies);

    // One decision on its own: a wandering zombie's four box casts, a chasing one's ray.
    std::vector<double> wander, chase;
    for (Enemy* e : driver->zombies) {
        const eng::Vec2 dir = e->moveDir;
        for (int i = 0; i < 40; ++i) {
            e->player.reset();
            e->moveDir = dir;
            auto t0 = Clock::now();
            e->ChooseDirection();
            wander.push_back(Us(Clock::now() - t0));
            e->player = player;
            auto t1 = Clock::now();
            e->ChooseDirection();
            chase.push_back(Us(Clock::now() - t1));
        }
        e->player.reset();
        e->moveDir = dir;
    }
    Print("one wandering decision (4 casts)", Summarise(wander));
    Print("one chasing decision (1 ray)", Summarise(chase));
    return 0;
}
