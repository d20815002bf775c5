// Maze carving one step per frame, the cell tiles, the dead ends and the dungeon dressing.
#include "maze/MazeGenerator2d.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/core/BuildPacing.h"
#include "engine/core/Engine.h"
#include "engine/core/HeapRoom.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "maze/MazeDressing.h"
#include "maze/MazePopulation.h"
#include "maze/MazeTileTable.h"

namespace {

using Point = MazeGenerator2d::Point;

// Colliders a tile carries, about: walls on two or three sides and a post (2.8 on
// average in a 60 x 60 maze).
constexpr int kCollidersPerCell = 3;
// Bytes of the general heap a cell's share of the finish takes, about: its part of the
// merged mesh and the tile's lists (a 60 x 60 finish met 2.2 MB of fresh heap pages).
constexpr size_t kHeapPerCell = 2000;
// The largest level the game plays: a bigger one (a benchmark's) grows the heap as it goes
// rather than writing gigabytes ahead.
constexpr int kLargestPlayed = 60;
}  // namespace

LevelBuild MazeGenerator2d::GenerateMaze(const LevelPlan& plan) {
    GenerateMaze(plan.mazeSize, plan.zombies, plan.key);
    plan_ = plan;
    return build_;
}

void MazeGenerator2d::GenerateMaze(int mazeSize, int zombieCount, bool keyOn) {
    // A level still being built would interleave two carvings on the same lists.
    StopCoroutine("WhaitAndContinue");
    build_.GiveUp();
    build_ = LevelBuild();
    plan_ = LevelPlan();
    plan_.mazeSize = mazeSize;
    plan_.zombies = zombieCount;
    plan_.key = keyOn;
    keyState = keyOn;
    ShowLoading(true);
    startItemCount = 0;
    itemCount = eng::RoundToInt(mazeSize * 0.5f);
    // The wall lists, the cells entered and the branch cells empty with the grid.
    deadEnds.clear();
    levelMesh_.Clear();
    startPoint = endPoint = Point{0, 0};
    endGeneration = false;
    size = mazeSize;
    zombies = zombieCount;
    // The tiles, their colliders and the merged mesh arrive all at once at the finish:
    // their room is made now, behind the loading display.
    const int ahead = std::min(size, kLargestPlayed);
    if (auto* physics = eng::PhysicsSystem2D::current()) physics->ExpectColliders(ahead * ahead * kCollidersPerCell);
    eng::HeapRoom::Expect(static_cast<size_t>(ahead) * ahead * kHeapPerCell);
    BuildWalls();
    startPoint = Point{0, static_cast<float>(size - 1)};
    endPoint = Point{static_cast<float>(size - 1), 0};
    dungeonType = eng::Random::Range(0, 3);
    PlaceEntranceAndExit();
    const int x = eng::Random::Range(0, size);
    const int y = eng::Random::Range(0, size);
    grid_.StartAt(GridPoint{x, y});
    endLoop = true;
    eng::BuildPacing::MarkBuilding();
    StartCoroutine(WhaitAndContinue(), "WhaitAndContinue");
}

int MazeGenerator2d::SharedRange(int a, int b) { return eng::Random::Range(a, b); }

void MazeGenerator2d::BuildWalls() {
    grid_.Reset(size);
}

bool MazeGenerator2d::VisitedPoint(Point point) const {
    GridPoint cell;
    return CellPoints::CellAt(point, static_cast<float>(size) + 2, cell) && grid_.Visited(cell);
}

std::vector<Point> MazeGenerator2d::crossPoints() const {
    std::vector<Point> out;
    for (GridPoint c : grid_.branches()) out.push_back(CellPoints::ToPoint(c));
    return out;
}

void MazeGenerator2d::ContinueBuild() {
    grid_.randomize = randomize;
    grid_.Step();
    if (grid_.finished()) endGeneration = true;
    endLoop = true;
}

void MazeGenerator2d::DeleteRandomWalls(int count) {
    for (int k = 0; k < count; ++k) {
        const bool vertical = eng::Random::Range(0, 2) != 0;
        const size_t standing = grid_.standingCount(vertical);
        const int i = eng::Random::Range(0, static_cast<int>(standing));
        if (standing > 0) grid_.SetStanding(grid_.StandingAt(vertical, static_cast<size_t>(i)), false);
    }
}

eng::Routine MazeGenerator2d::WhaitAndContinue() {
    co_await eng::WaitForEndOfFrame{};
    float progress = static_cast<float>(grid_.entered().size()) / static_cast<float>(size * size) * 100.0f;
    if (loadingLine) loadingLine->transform().SetLocalScale({eng::RoundToInt(progress) * 0.01f, 1, 1});
    if (endGeneration) {
        FinishGeneration();
        co_return;
    }
    // Carving goes on next frame: a window need not wait for the display until it ends.
    eng::BuildPacing::MarkBuilding();
    if (endLoop) {
        endLoop = false;
        ContinueBuild();
    }
    if (grid_.entered().size() >= static_cast<size_t>(size * size)) endGeneration = true;
    StartCoroutine(WhaitAndContinue(), "WhaitAndContinue");
}

void MazeGenerator2d::FinishGeneration() {
    if (cycling) DeleteRandomWalls(eng::RoundToInt(size * 0.5f));
    PlaceCells();
    StartMerge();
    try {
        Collect();
    } catch (...) {
        MergeMeshes();  // the worker is done with the parts before they may go
        throw;
    }
    MergeMeshes();
    ShowLoading(false);
    eng::Log::Write("game ready!");
}

void MazeGenerator2d::PlaceCells() {
    int missing = 0;
    const std::vector<GridPoint>& cells = grid_.entered();
    levelMesh_.Begin(gameObject().scene(), mazeParent, cells.size());
    // The tile kind of each row of the table, found once a level.
    constexpr size_t kUnknown = ~size_t{0};
    size_t kindOf[MazeTileTable::kRowCount];
    std::fill(std::begin(kindOf), std::end(kindOf), kUnknown);
    for (GridPoint c : cells) {
        const bool right = grid_.Standing(MazeGrid2d::WallBeside(c, MazeGrid2d::kRight));
        const bool left = grid_.Standing(MazeGrid2d::WallBeside(c, MazeGrid2d::kLeft));
        const bool up = grid_.Standing(MazeGrid2d::WallBeside(c, MazeGrid2d::kUp));
        const bool down = grid_.Standing(MazeGrid2d::WallBeside(c, MazeGrid2d::kDown));
        const MazeTileRow* row = MazeTileTable::Find(right, left, up, down);
        if (!row) continue;
        const Point p = CellPoints::ToPoint(c);
        if (row->deadEnd) deadEnds.push_back(p);
        const ObjectRef& tile = this->*(row->tile);
        if (!tile) {
            ++missing;
            continue;
        }
        size_t& kind = kindOf[MazeTileTable::IndexOf(*row)];
        if (kind == kUnknown) kind = levelMesh_.KindOf(*tile);
        levelMesh_.Place(kind, p);
    }
    if (missing > 0)
        eng::Log::Warning("MazeGenerator2d: " + std::to_string(missing) + " cells got no tile: tile templates unset");
}

void MazeGenerator2d::Collect() {
    // The key and the items join here, before the gathering, so that they move with the maze.
    PlaceItem();
    ShiftToOrigin();
    SetWallMaterial();
    PlaceTorches();
    // The player, the level's item count and the zombies follow the torches.
    Point s = startCell ? startCell->transform().position().xy() : Point{};
    Point e = endCell ? endCell->transform().position().xy() : Point{};
    PlacePlayer(s);
    PlaceZombies(s, e);
    eng::Vec3 here = transform().position();
    transform().SetPosition({s.x, s.y, here.z});
    HandOver(s, e);
}

void MazeGenerator2d::ShiftToOrigin() {
    std::vector<eng::GameObject*> parts = gameObject().scene().FindGameObjectsWithTag("MazePart");
    if (!mazeParent) {
        eng::Log::Warning("MazeGenerator2d: mazeParent unset, the maze stays where it was built");
        return;
    }
    const float c = size * 0.5f - 0.5f;
    eng::Transform& parent = mazeParent->transform();
    // The tiles already below the parent move by (-c, -c) in its space now, and the
    // parent's moves below carry them there and back: where gathering would have put
    // them. Everything else is gathered: with the parent at (c, c), keeping its world
    // place gives it its shifted place once the parent is back at the origin. A part
    // already below the parent stays put (SetParent to its own parent does nothing).
    levelMesh_.ShiftPlaced(eng::Vec3{c, c, 0});
    parent.SetPosition({c, c, 0});
    for (eng::GameObject* part : parts)
        if (part != mazeParent.get() && part->transform().parent() != &parent) part->transform().SetParent(&parent, true);
    parent.SetPosition({0, 0, 0});
}

void MazeGenerator2d::SetWallMaterial() {
    eng::MeshRenderer* renderer = mazeParent ? mazeParent->GetComponent<eng::MeshRenderer>() : nullptr;
    const DungeonRow* d = MazeDressing::Dungeon(dungeonType);
    if (renderer && d) renderer->sharedMaterial = this->*(d->walls);
}

void MazeGenerator2d::StartMerge() {
    // Where ShiftToOrigin will put the tiles below the parent: the same sums it makes.
    levelMesh_.StartMerge(size, eng::Vec3{size * 0.5f - 0.5f, size * 0.5f - 0.5f, 0});
}

void MazeGenerator2d::MergeMeshes() { levelMesh_.MergeMeshes(); }

void MazeGenerator2d::PlaceTorches() {
    if (!torchTemplate) return;
    eng::Vec3 t = torchTemplate->transform().localPosition();
    if (startCell) {
        eng::Vec3 s = startCell->transform().position();
        Spawn(torchTemplate, MazeDressing::EntranceTorch(s, t), "torchTemplate");
    }
    if (endCell) {
        eng::Vec3 e = endCell->transform().position();
        Spawn(torchTemplate, MazeDressing::ExitTorch(e, t), "torchTemplate");
    }
}

void MazeGenerator2d::PlaceEntranceAndExit() {
    const DungeonRow* d = MazeDressing::Dungeon(dungeonType);
    if (!d) {
        eng::Log::Warning("MazeGenerator2d: no dungeon type " + std::to_string(dungeonType) + ", the level has no doors");
        startCell = endCell = ObjectRef();
        return;
    }
    startCell = Spawn(this->*(d->enter), eng::Vec3{startPoint.x, startPoint.y, 0}, "enterCell");
    endCell = Spawn(this->*(d->exit), eng::Vec3{endPoint.x, endPoint.y, 0}, "exitCell");
    if (reverb) reverb->SetPreset(d->reverbPreset);
}

void MazeGenerator2d::ShowLoading(bool on) {
    if (back) back->SetEnabled(on);
    if (on && backEffect && !backEffect->isPlaying()) backEffect->Play();
    if (title) title->SetActive(on);
    if (loadingLine)
        if (eng::Transform* display = loadingLine->transform().parent()) display->gameObject().SetActive(on);
    if (!on && backEffect) {
        backEffect->Stop();
        backEffect->Clear();
    }
}

eng::GameObject* MazeGenerator2d::Spawn(const ObjectRef& original, eng::Vec3 position, const char* field) {
    if (!original) {
        eng::Log::Warning(std::string("MazeGenerator2d: template ") + field + " unset, nothing placed");
        return nullptr;
    }
    return gameObject().scene().Instantiate(*original, position, eng::Quat::Identity());
}

// ---- Population: key, items, player, zombies, hand-over --------------------------------
// The generator names no other behaviour: the player comes from the plan's template, and
// the built level goes back through the build the plan was answered with.
// MazePopulation chooses; these make the objects. The key and the items go into dead ends
// before the shift (grid coordinates); the player and the zombies come after it (shifted
// coordinates read back from the cells).

void MazeGenerator2d::PlaceItem() {
    const MazePopulation population(size, startPoint, endPoint);
    Point keyPos{0, 0};
    if (keyState)
        keyPos = population.PlaceKey(deadEnds, [&](Point d) { return SpawnTurned(keyTemplate, d, "keyTemplate"); });
    population.PlaceItems(deadEnds, visPoints(), keyPos, static_cast<int>(itemTemplates.size()), itemCount, startItemCount,
                          [&](int t, Point cell) { return SpawnTurned(itemTemplates[t], cell, "itemTemplates"); });
}

eng::GameObject* MazeGenerator2d::SpawnTurned(const ObjectRef& original, Point cell, const char* field) {
    if (!original) {
        eng::Log::Warning(std::string("MazeGenerator2d: template ") + field + " unset, nothing placed");
        return nullptr;
    }
    return gameObject().scene().Instantiate(*original, eng::Vec3{cell.x, cell.y, 0}, original->transform().rotation());
}

void MazeGenerator2d::PlacePlayer(Point s) {
    placedPlayer_.reset();
    if (const ObjectRef& original = plan_.playerTemplate)
        placedPlayer_ = gameObject().scene().Instantiate(*original, eng::Vec3{s.x, s.y, 0}, eng::Quat::Identity());
}

void MazeGenerator2d::PlaceZombies(Point s, Point e) {
    if (!zombie) {
        if (zombies > 0) eng::Log::Warning("MazeGenerator2d: template zombie unset, the level gets no zombies");
        zombies = 0;
        return;
    }
    MazePopulation::PlaceZombies(zombies, s, e, [&](Point at) { return Spawn(zombie, eng::Vec3{at.x, at.y, 0}, "zombie"); });
}

void MazeGenerator2d::HandOver(Point s, Point e) {
    LevelBuilt built;
    built.plan = plan_;
    built.entrance = s;
    built.exit = e;
    built.itemsPlaced = startItemCount;
    built.player = placedPlayer_;
    // A copy: the one waiting may ask for the next level at once.
    LevelBuild answered = build_;
    answered.Finish(std::move(built));
}

void MazeGenerator2d::RemapReferences(const eng::CloneMap& map) {
    for (ObjectRef* ref : {&enterCellStone, &enterCellWood, &enterCellSand, &exitCellStone, &exitCellWood,
                           &exitCellSand, &loadingLine, &torchTemplate, &keyTemplate, &mazeParent, &zombie, &title,
                           &startCell, &endCell, &placedPlayer_, &plan_.playerTemplate})
        ref->Remap(map);
    for (ObjectRef& ref : itemTemplates) ref.Remap(map);
    reverb.Remap(map);
    back.Remap(map);
    backEffect.Remap(map);
    for (const MazeTileRow& row : MazeTileTable::Rows()) (this->*(row.tile)).Remap(map);
    // A copy answers no plan of the original's.
    build_ = LevelBuild();
}

void MazeGenerator2d::Dump(nlohmann::json& out) const {
    out["size"] = size;
    out["dungeonType"] = dungeonType;
    out["randomize"] = randomize;
    out["cycling"] = cycling;
    out["endGeneration"] = endGeneration;
    out["keyState"] = keyState;
    out["zombies"] = zombies;
    out["itemCount"] = itemCount;
    out["startItemCount"] = startItemCount;
    out["visPoints"] = grid_.entered().size();
    out["crossPoints"] = grid_.branchCount();
    out["deadEnds"] = deadEnds.size();
    out["wallsVert"] = grid_.standingCount(true);
    out["wallsHoriz"] = grid_.standingCount(false);
}
