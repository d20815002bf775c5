// Shared set-up for the maze tests: a generator with plain templates, and maze read-back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "maze/MazeGenerator2d.h"
#include "support/CameraRig.h"
#include "support/TestEngine.h"

namespace maze_test {

using Point = MazeGenerator2d::Point;

// The open sides each tile template stands for: right, left, up, down.
struct TileSides {
    const char* name;
    bool right, left, up, down;
    bool deadEnd;
};
// Written out independently of the generator's own table, so a slip in either shows.
inline const std::vector<TileSides>& TileTable() {
    static const std::vector<TileSides> table = {
        {"noWallsCell", true, true, true, true, false},
        {"rightCell", false, true, true, true, false},
        {"leftCell", true, false, true, true, false},
        {"upCell", true, true, false, true, false},
        {"downCell", true, true, true, false, false},
        {"rightLeftCell", false, false, true, true, false},
        {"rightUpCell", false, true, false, true, false},
        {"rightDownCell", false, true, true, false, false},
        {"leftUpCell", true, false, false, true, false},
        {"leftDownCell", true, false, true, false, false},
        {"upDownCell", true, true, false, false, false},
        {"closedLeftCell", true, false, false, false, true},
        {"closedRightCell", false, true, false, false, true},
        {"closedUpCell", false, false, false, true, true},
        {"closedDownCell", false, false, true, false, true},
    };
    return table;
}
inline const TileSides* SidesOf(const std::string& tileName) {
    for (const TileSides& t : TileTable())
        if (tileName == std::string(t.name) + "(Clone)") return &t;
    return nullptr;
}

// The generator's tile template field of that name.
inline MazeGenerator2d::ObjectRef& TileField(MazeGenerator2d& gen, const std::string& name) {
    static const std::map<std::string, MazeGenerator2d::ObjectRef MazeGenerator2d::*> fields = {
        {"noWallsCell", &MazeGenerator2d::noWallsCell},
        {"rightCell", &MazeGenerator2d::rightCell},
        {"leftCell", &MazeGenerator2d::leftCell},
        {"upCell", &MazeGenerator2d::upCell},
        {"downCell", &MazeGenerator2d::downCell},
        {"rightLeftCell", &MazeGenerator2d::rightLeftCell},
        {"rightUpCell", &MazeGenerator2d::rightUpCell},
        {"rightDownCell", &MazeGenerator2d::rightDownCell},
        {"leftUpCell", &MazeGenerator2d::leftUpCell},
        {"leftDownCell", &MazeGenerator2d::leftDownCell},
        {"upDownCell", &MazeGenerator2d::upDownCell},
        {"closedLeftCell", &MazeGenerator2d::closedLeftCell},
        {"closedRightCell", &MazeGenerator2d::closedRightCell},
        {"closedUpCell", &MazeGenerator2d::closedUpCell},
        {"closedDownCell", &MazeGenerator2d::closedDownCell},
    };
    return gen.*fields.at(name);
}

// A grid of `size` with no wall standing and nothing entered.
inline void NoWalls(MazeGenerator2d& gen, int size) {
    gen.size = size;
    MazeGrid2d& grid = gen.grid();
    grid.Reset(size);
    for (bool vertical : {false, true}) grid.ForEachWall(vertical, [&](GridWall w) { grid.SetStanding(w, false); });
}

// Lays out a single carved cell (1, 1) with the open sides of `t`, plus walls of other
// cells that must not count.
inline void OneCellMaze(MazeGenerator2d& gen, const TileSides& t) {
    NoWalls(gen, 3);
    gen.deadEnds.clear();
    MazeGrid2d& grid = gen.grid();
    grid.Enter({1, 1});
    if (!t.right) grid.SetStanding(MazeGrid2d::WallBeside({1, 1}, MazeGrid2d::kRight), true);
    if (!t.left) grid.SetStanding(MazeGrid2d::WallBeside({1, 1}, MazeGrid2d::kLeft), true);
    if (!t.up) grid.SetStanding(MazeGrid2d::WallBeside({1, 1}, MazeGrid2d::kUp), true);
    if (!t.down) grid.SetStanding(MazeGrid2d::WallBeside({1, 1}, MazeGrid2d::kDown), true);
    grid.SetStanding(MazeGrid2d::WallBeside({1, 2}, MazeGrid2d::kRight), true);
    grid.SetStanding(MazeGrid2d::WallBeside({2, 1}, MazeGrid2d::kUp), true);
}

// Finds a seed whose first draws of Random::Range(0, bound) give `wanted`, in order.
inline std::uint32_t SeedGiving(std::vector<std::pair<int, int>> draws) {
    for (std::uint32_t seed = 1; seed < 100000; ++seed) {
        eng::Random::Seed(seed);
        bool ok = true;
        for (auto [bound, wanted] : draws)
            if (eng::Random::Range(0, bound) != wanted) { ok = false; break; }
        if (ok) {
            eng::Random::Seed(seed);
            return seed;
        }
    }
    ADD_FAILURE() << "no seed found";
    return 0;
}

// A main camera object carrying the generator, with template objects that are nothing but
// their names and the level tag: enough for everything the core engine can show.
class MazeTest : public testing_support::EngineTest {
protected:
    MazeGenerator2d* gen = nullptr;
    eng::GameObject* camera = nullptr;
    eng::GameObject* mazeParent = nullptr;
    eng::GameObject* loadingDisplay = nullptr;
    eng::GameObject* loadingLine = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        camera = testing_support::MakeCameraRig(scene()).object;
        gen = camera->AddComponent<MazeGenerator2d>();
        mazeParent = scene().CreateObject("Maze");
        mazeParent->tag = "Maze";
        gen->mazeParent = mazeParent;
        loadingDisplay = scene().CreateObject("Loading");
        loadingDisplay->SetActive(false);
        loadingLine = scene().CreateObject("LoadingLine", &loadingDisplay->transform());
        gen->loadingLine = loadingLine;
        for (const TileSides& t : TileTable()) *TileField(t.name) = Template(t.name);
        gen->enterCellStone = Template("enterCellStone");
        gen->enterCellWood = Template("enterCellWood");
        gen->enterCellSand = Template("enterCellSand");
        gen->exitCellStone = Template("exitCellStone");
        gen->exitCellWood = Template("exitCellWood");
        gen->exitCellSand = Template("exitCellSand");
        engine().StartScene();
    }

    eng::GameObject* Template(const std::string& name) {
        eng::GameObject* t = scene().CreateTemplate(name);
        t->tag = "MazePart";
        return t;
    }
    MazeGenerator2d::ObjectRef* TileField(const std::string& name) { return &maze_test::TileField(*gen, name); }

    // Runs frames until the finish has logged; false when it has not after `maxFrames`.
    bool RunToFinish(long maxFrames, const std::function<void()>& eachFrame = {}) {
        size_t from = eng::Log::Lines().size();
        for (long i = 0; i < maxFrames; ++i) {
            Frames(1);
            if (eachFrame) eachFrame();
            if (eng::Log::Find("game ready!", from) >= 0) return true;
        }
        return false;
    }

    // What the flow controller does between levels: the level's parts go.
    void ClearLevel() {
        for (eng::GameObject* o : scene().FindGameObjectsWithTag("MazePart")) engine().Destroy(o);
        Frames(1);
    }

    // The level's tiles in hierarchy order, which is the order they were made in.
    std::vector<eng::GameObject*> Tiles() {
        std::vector<eng::GameObject*> out;
        scene().ForEach([&](eng::GameObject& o) {
            if (!o.destroyPending() && SidesOf(o.name)) out.push_back(&o);
        });
        return out;
    }
};

}  // namespace maze_test
