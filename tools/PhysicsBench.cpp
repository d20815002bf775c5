// Measures the 2D physics at maze scale: 3600 static wall colliders, 25 pushed round
// bodies, 100 box casts per physics step (four probes per body, as zombies decide), a
// sight ray and a point probe per body, and the clearing of all walls in one frame.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "platform/GameLayers.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr int kSize = 60;          // cells per side: the largest maze
constexpr int kBodies = 25;
constexpr int kCastsPerBody = 4;   // 25 x 4 = 100 box casts per step
constexpr float kSightRay = 8;     // units: a zombie's look ahead
constexpr int kDefaultSteps = 2000;

unsigned g_seed = 12345;
unsigned Next() {
    g_seed = g_seed * 1664525u + 1013904223u;
    return g_seed >> 8;
}

double g_castMs = 0, g_rayMs = 0;
long g_hits = 0, g_rayHits = 0;

// Pushes its body along an axis that changes now and then, and probes the four ways.
class Walker : public eng::Behaviour {
    TW_COMPONENT(Walker)
public:
    eng::Vec2 dir{1, 0};
    int counter = 0;
    void FixedUpdate() override {
        static const eng::Vec2 ways[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        auto* rb = gameObject().GetComponent<eng::Rigidbody2D>();
        if (++counter % 50 == 0) dir = ways[Next() % 4];
        rb->AddForce(dir * 20);
        eng::Vec2 p = rb->position();
        auto start = Clock::now();
        for (int i = 0; i < kCastsPerBody; ++i)
            if (eng::Physics2D::BoxCast(p, {0.3f, 0.3f}, 0, ways[i], 3, layers::Bit(layers::kWalls))) ++g_hits;
        g_castMs += Ms(Clock::now() - start);
        start = Clock::now();
        const std::uint32_t sight = layers::Bit(layers::kWalls) | layers::Bit(layers::kEnemy);
        if (eng::Physics2D::Raycast(p + dir * 0.25f, dir, kSightRay, sight)) ++g_rayHits;
        if (eng::Physics2D::OverlapPoint(p + dir * 0.5f, layers::Bit(layers::kWalls))) ++g_rayHits;
        g_rayMs += Ms(Clock::now() - start);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Optional argument: the number of measured steps.
    const int kSteps = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultSteps;
    eng::Log::SetEcho(false);
    eng::Engine engine;
    auto* physics = engine.AddSystem<eng::PhysicsSystem2D>();
    auto& scene = engine.scene();

    // One wall per cell, on its bottom or its left side: 3600 boxes 1.1 long, 0.1 thick.
    auto* maze = scene.CreateObject("mazeParent");
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            auto* wall = scene.CreateObject("Tile", &maze->transform());
            wall->layer = layers::kWalls;
            bool bottom = Next() % 2;
            wall->transform().SetLocalPosition({x + (bottom ? 0.0f : -0.5f), y + (bottom ? -0.5f : 0.0f), 0});
            wall->AddComponent<eng::BoxCollider2D>(bottom ? eng::Vec2{1.1f, 0.1f} : eng::Vec2{0.1f, 1.1f});
        }
    for (int i = 0; i < kBodies; ++i) {
        auto* o = scene.CreateObject("Zombie");
        o->layer = layers::kEnemy;
        o->transform().SetPosition({-29.5f + (i % 5) * 12 + 0.25f, -29.5f + (i / 5) * 12 + 0.25f, 0});
        auto* rb = o->AddComponent<eng::Rigidbody2D>();
        rb->SetDrag(5);
        o->AddComponent<eng::CircleCollider2D>(0.2f);
        o->AddComponent<Walker>();
    }
    engine.StartScene();

    auto t0 = Clock::now();
    eng::Physics2D::OverlapPoint({0, 0});  // first flush: every fixture and wall run
    double buildMs = Ms(Clock::now() - t0);
    t0 = Clock::now();
    maze->transform().SetPosition({-29.5f, -29.5f, 0});  // the maze is centred after building
    eng::Physics2D::OverlapPoint({0, 0});
    double shiftMs = Ms(Clock::now() - t0);

    for (int i = 0; i < 50; ++i) engine.Frame(eng::Time::kFixedStep);  // warm up
    g_castMs = g_rayMs = 0;
    g_hits = g_rayHits = 0;
    t0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) engine.Frame(eng::Time::kFixedStep);
    double totalMs = Ms(Clock::now() - t0);
    const int walls = physics->colliderCount() - kBodies;
    const int runs = physics->mergedWallRunCount();

    eng::Engine::Destroy(maze);  // the level cleared: every wall in one frame
    t0 = Clock::now();
    physics->OnPhysicsStep(engine, eng::Time::kFixedStep);  // the walls leave the world
    double clearStepMs = Ms(Clock::now() - t0);
    engine.Frame(eng::Time::kFixedStep);  // and their objects go, with their colliders
    double clearMs = Ms(Clock::now() - t0);

    std::printf("physics bench: %d walls, %d bodies, %d box casts per step, %d steps\n",
                walls, physics->bodyCount(), kBodies * kCastsPerBody, kSteps);
    std::printf("  merged wall runs:       %d\n", runs);
    std::printf("  first build:            %.2f ms\n", buildMs);
    std::printf("  maze shift (all moved): %.2f ms\n", shiftMs);
    std::printf("  per step (frame):       %.3f ms\n", totalMs / kSteps);
    std::printf("    of which box casts:   %.3f ms (%.2f us per cast, %.0f%% hit)\n", g_castMs / kSteps,
                1000.0 * g_castMs / (kSteps * kBodies * kCastsPerBody),
                100.0 * g_hits / (kSteps * kBodies * kCastsPerBody));
    std::printf("    sight rays and probes: %.3f ms (%.2f us per query, %.0f%% hit)\n", g_rayMs / kSteps,
                1000.0 * g_rayMs / (kSteps * kBodies * 2), 100.0 * g_rayHits / (kSteps * kBodies * 2));
    std::printf("  clear (every wall destroyed in one frame): %.2f ms, of which the physics step %.2f ms\n", clearMs,
                clearStepMs);
    std::printf("  colliders left after the clear: %d\n", physics->colliderCount());
    return 0;
}
