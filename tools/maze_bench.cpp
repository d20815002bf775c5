// Measures maze generation headless: frames and time to carve and finish, and the finish frame.
//
//   maze_bench [--size N] [--runs R] [--seed S]      N even, 6 to 1000
//
// Carving first, each figure beside its floor (a tight backtracker over the same grid),
// the three taken in turn in every run: the generator's loop without frames, the grid
// alone, and the floor. Up to 60 x 60, the sizes the game plays, the finish follows: each
// run builds a fresh scene with the game's maze templates and the physics system,
// carves an N x N maze one step per frame through the generator's routine, and times the
// finish frame (tiles, shift, torches, merge), the frame after it (the physics world
// taking in the tiles' colliders) and the frame that clears the level. It then times the
// finish and the clear of the same maze in a scene without the physics system (the
// scene's own share), the finish's parts one by one on a third maze, and the four wall
// tests per cell done by walking the lists instead of asking their index.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "autoplay/BenchFloors.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "maze/MazeGenerator2d.h"
#include "scene/MazeTemplates.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Level {
    eng::Engine engine;
    MazeGenerator2d* gen = nullptr;
    eng::PhysicsSystem2D* physics = nullptr;
    explicit Level(bool withPhysics = true) {
        if (withPhysics) physics = engine.AddSystem<eng::PhysicsSystem2D>();
        eng::GameObject* camera = engine.scene().CreateObject("Main Camera");
        camera->tag = "MainCamera";
        camera->transform().SetLocalPosition({0, 0, -10});
        gen = camera->AddComponent<MazeGenerator2d>();
        scene::BuildMazeTemplates(engine.scene(), *gen);
        engine.StartScene();
        engine.Frame(1.0f / 60);
    }
};

constexpr float kDt = 1.0f / 60;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double Ns(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

// The generator's carving loop, one step after another with no frames between: ns a cell.
double GeneratorNsPerCell(int size, unsigned seed) {
    Level level(false);
    eng::Random::Seed(seed);
    MazeGenerator2d& g = *level.gen;
    g.GenerateMaze(size, 0, false);
    g.StopCoroutine("WhaitAndContinue");
    const size_t cells = static_cast<size_t>(size) * static_cast<size_t>(size);
    auto t0 = Clock::now();
    while (!g.endGeneration && g.grid().entered().size() < cells) g.ContinueBuild();
    return Ns(Clock::now() - t0) / static_cast<double>(cells);
}

// The grid's own carving, drawing from the shared generator as the game does: ns a cell.
double GridNsPerCell(int size, unsigned seed) {
    eng::Random::Seed(seed);
    MazeGrid2d grid([](int a, int b) { return eng::Random::Range(a, b); });
    auto t0 = Clock::now();
    grid.Reset(size);
    grid.StartAt(GridPoint{eng::Random::Range(0, size), eng::Random::Range(0, size)});
    grid.CarveAll();
    return Ns(Clock::now() - t0) / (static_cast<double>(size) * size);
}

void Carving(int size, int runs, unsigned seed) {
    std::vector<double> gen, grid, floor;
    for (int r = 0; r < runs; ++r) {
        gen.push_back(GeneratorNsPerCell(size, seed + r));
        eng::Random::Seed(seed + r);
        floor.push_back(BenchFloors::CarveNsPerCell(size));
        grid.push_back(GridNsPerCell(size, seed + r));
        eng::Log::Clear();
    }
    const double f = Median(floor);
    std::printf("carving %d x %d, %d runs, medians, ns a cell (floor: a tight backtracker over the same grid)\n", size,
                size, runs);
    std::printf("  %-44s %10s %10s %8s\n", "", "figure", "floor", "ratio");
    std::printf("  %-44s %10.1f %10.1f %7.1fx\n", "the generator's loop, without frames", Median(gen), f,
                Median(gen) / f);
    std::printf("  %-44s %10.1f %10.1f %7.1fx\n", "the grid alone", Median(grid), f, Median(grid) / f);
}

}  // namespace

int main(int argc, char** argv) {
    int size = 60, runs = 5;
    unsigned seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--size")) size = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed")) seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
    }
    if (size < 6 || size > 1000 || size % 2 || runs < 1) {
        std::fprintf(stderr, "usage: maze_bench [--size EVEN 6..1000] [--runs R>=1] [--seed S]\n");
        return 2;
    }
    eng::Log::SetEcho(false);
    Carving(size, runs, seed);
    if (size > 60) return 0;
    std::printf("\n");
    int colliders = 0, wallRuns = 0;
    std::vector<double> carveMs, finishMs, afterMs, frames, placeMs, collectMs, mergeMs, flushMs, stepMs, clearMs, linearMs,
        bareFinishMs, bareClearMs, fillMs;
    BenchFloors::MeshCount drawn;
    for (int r = 0; r < runs; ++r) {
        {
            Level level;
            eng::Random::Seed(seed + r);
            level.gen->GenerateMaze(size, 0, false);
            long n = 0;
            auto start = Clock::now();
            while (!level.gen->endGeneration) {
                level.engine.Frame(kDt);
                ++n;
            }
            carveMs.push_back(Ms(Clock::now() - start));
            auto f0 = Clock::now();
            level.engine.Frame(kDt);
            finishMs.push_back(Ms(Clock::now() - f0));
            if (!eng::Log::Contains("game ready!")) {
                std::fprintf(stderr, "maze_bench: the finish did not run\n");
                return 1;
            }
            drawn = BenchFloors::MeshesBelow(*level.gen->mazeParent);
            fillMs.push_back(BenchFloors::VertexFillMs(drawn.vertices, drawn.indices));
            auto a0 = Clock::now();
            level.engine.Frame(kDt);
            afterMs.push_back(Ms(Clock::now() - a0));
            colliders = level.physics->colliderCount();
            wallRuns = level.physics->mergedWallRunCount();
            frames.push_back(static_cast<double>(n + 1));
            // What clearing the level costs: every level part destroyed in one frame.
            for (eng::GameObject* o : level.engine.scene().FindGameObjectsWithTag("MazePart")) eng::Engine::Destroy(o);
            auto c0 = Clock::now();
            level.engine.Frame(kDt);
            clearMs.push_back(Ms(Clock::now() - c0));
            eng::Log::Clear();
        }
        {
            // The same level with no physics system: the scene's own share of the finish
            // and of the clear, the colliders never reaching a world.
            Level level(false);
            eng::Random::Seed(seed + r);
            level.gen->GenerateMaze(size, 0, false);
            while (!level.gen->endGeneration) level.engine.Frame(kDt);
            auto f0 = Clock::now();
            level.engine.Frame(kDt);
            bareFinishMs.push_back(Ms(Clock::now() - f0));
            level.engine.Frame(kDt);
            for (eng::GameObject* o : level.engine.scene().FindGameObjectsWithTag("MazePart")) eng::Engine::Destroy(o);
            auto c0 = Clock::now();
            level.engine.Frame(kDt);
            bareClearMs.push_back(Ms(Clock::now() - c0));
            eng::Log::Clear();
        }
        {
            // The finish's parts one by one, on a maze carved to its end without the routine.
            Level level;
            eng::Random::Seed(seed + r);
            MazeGenerator2d& g = *level.gen;
            g.GenerateMaze(size, 0, false);
            g.StopCoroutine("WhaitAndContinue");
            while (!g.endGeneration && g.grid().entered().size() < static_cast<size_t>(size * size)) g.ContinueBuild();
            auto t0 = Clock::now();
            g.PlaceCells();
            auto t1 = Clock::now();
            g.Collect();
            auto t2 = Clock::now();
            g.MergeMeshes();
            auto t3 = Clock::now();
            level.engine.scene().FlushDestroyed();
            auto t4 = Clock::now();
            level.physics->OnPhysicsStep(level.engine, 0.02f);
            auto t5 = Clock::now();
            flushMs.push_back(Ms(t4 - t3));
            stepMs.push_back(Ms(t5 - t4));
            placeMs.push_back(Ms(t1 - t0));
            collectMs.push_back(Ms(t2 - t1));
            mergeMs.push_back(Ms(t3 - t2));
            // The same four wall tests per cell, walking the lists from the front.
            auto l0 = Clock::now();
            long found = 0;
            const std::vector<eng::Vec2> v = g.wallsVert().points();
            const std::vector<eng::Vec2> h = g.wallsHoriz().points();
            for (auto p : g.visPoints()) {
                found += std::find(v.begin(), v.end(), eng::Vec2{p.x + 0.5f, p.y}) != v.end();
                found += std::find(v.begin(), v.end(), eng::Vec2{p.x - 0.5f, p.y}) != v.end();
                found += std::find(h.begin(), h.end(), eng::Vec2{p.x, p.y + 0.5f}) != h.end();
                found += std::find(h.begin(), h.end(), eng::Vec2{p.x, p.y - 0.5f}) != h.end();
            }
            linearMs.push_back(Ms(Clock::now() - l0));
            if (found == 42) std::printf(" ");
            eng::Log::Clear();
        }
    }
    std::printf("maze %d x %d, %d runs, medians:\n", size, size, runs);
    std::printf("  carving: %.0f frames (one step each, plus the finish), %.1f ms in total, %.2f us a frame\n",
                Median(frames), Median(carveMs), Median(carveMs) * 1000.0 / Median(frames));
    std::printf("  finish frame: %.2f ms (tiles, shift, torches, merge, loading display off); floor %.3f ms, %.1fx\n",
                Median(finishMs), Median(fillMs), Median(finishMs) / Median(fillMs));
    std::printf("    floor: a flat fill of the level's %d vertices and %d indices\n", drawn.vertices, drawn.indices);
    std::printf("  frame after the finish: %.2f ms (physics takes in the colliders, merged-away parts go)\n",
                Median(afterMs));
    std::printf("  parts of the finish: PlaceCells %.2f ms, Collect %.2f ms, MergeMeshes %.2f ms\n",
                Median(placeMs), Median(collectMs), Median(mergeMs));
    std::printf("  end of the finish frame, the merged-away filters and renderers destroyed: %.2f ms\n",
                Median(flushMs));
    std::printf("  first physics step after it (bodies, fixtures, merged wall runs): %.2f ms\n", Median(stepMs));
    std::printf("  clearing the level (every level part destroyed in one frame): %.2f ms\n", Median(clearMs));
    std::printf("  without a physics system: finish frame %.2f ms, clearing %.2f ms\n", Median(bareFinishMs),
                Median(bareClearMs));
    std::printf("  physics: %d colliders (tile walls and posts), merged into %d solid wall runs\n", colliders, wallRuns);
    std::printf("  the four wall tests per cell by walking the lists instead: %.2f ms\n", Median(linearMs));
    return 0;
}
