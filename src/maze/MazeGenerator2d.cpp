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
#include "engine/core/WorkerJob.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "maze/CombineMeshes.h"
#include "maze/MazeDressing.h"
#include "maze/MazePopulation.h"
#include "maze/MazeTileTable.h"
#include "maze/WallMask.h"

namespace {

using Point = MazeGenerator2d::Point;

// Grid cells and wall midpoints as world points.
Point ToPoint(GridPoint c) { return Point{static_cast<float>(c.x), static_cast<float>(c.y)}; }
Point MidpointOf(GridWall w) {
    Point c = ToPoint(w.cell);
    return w.vertical ? Point{c.x + 0.5f, c.y} : Point{c.x, c.y + 0.5f};
}

constexpr size_t kNoBare = ~size_t{0};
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
    wallsVert.clear();
    wallsHoriz.clear();
    visPoints.clear();
    deadEnds.clear();
    placed_.clear();
    wholeTiles_ = false;
    startPoint = endPoint = lastPoint = curPoint = Point{0, 0};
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
    curPoint = ToPoint(grid_.head());
    endLoop = true;
    eng::BuildPacing::MarkBuilding();
    StartCoroutine(WhaitAndContinue(), "WhaitAndContinue");
}

int MazeGenerator2d::SharedRange(int a, int b) { return eng::Random::Range(a, b); }

void MazeGenerator2d::BuildWalls() {
    grid_.Reset(size);
    grid_.ForEachWall(false, [&](GridWall w) { wallsHoriz.push_back(MidpointOf(w)); });
    grid_.ForEachWall(true, [&](GridWall w) { wallsVert.push_back(MidpointOf(w)); });
}

bool MazeGenerator2d::VisitedPoint(Point point) const { return visPoints.Contains(point); }

std::vector<Point> MazeGenerator2d::crossPoints() const {
    std::vector<Point> out;
    for (GridPoint c : grid_.branches()) out.push_back(ToPoint(c));
    return out;
}

void MazeGenerator2d::ContinueBuild() {
    grid_.randomize = randomize;
    const GridStep step = grid_.Step();
    if (step.opened) (step.opened->vertical ? wallsVert : wallsHoriz).RemoveFirst(MidpointOf(*step.opened));
    if (step.moved) visPoints.push_back(ToPoint(step.entered));
    curPoint = ToPoint(grid_.head());
    lastPoint = ToPoint(grid_.last());
    if (grid_.finished()) endGeneration = true;
    endLoop = true;
}

void MazeGenerator2d::DeleteRandomWalls(int count) {
    for (int k = 0; k < count; ++k) {
        PointList& walls = eng::Random::Range(0, 2) == 0 ? wallsHoriz : wallsVert;
        int i = eng::Random::Range(0, static_cast<int>(walls.size()));
        if (!walls.empty()) walls.RemoveAt(static_cast<size_t>(i));
    }
}

eng::Routine MazeGenerator2d::WhaitAndContinue() {
    co_await eng::WaitForEndOfFrame{};
    float progress = static_cast<float>(visPoints.size()) / static_cast<float>(size * size) * 100.0f;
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
    if (visPoints.size() >= static_cast<size_t>(size * size)) endGeneration = true;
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
    // Tiles go straight below the maze parent when it stands at the origin unturned, as it
    // does between levels: the same world place, and the shift then moves them without
    // re-parenting thousands of scene roots in the finish frame.
    eng::Transform* under = nullptr;
    if (mazeParent) {
        const eng::Transform& t = mazeParent->transform();
        if (t.position() == eng::Vec3{} && t.rotation() == eng::Quat::Identity() && t.lossyScale() == eng::Vec3::One())
            under = &mazeParent->transform();
    }
    int missing = 0;
    eng::Scene& scene = gameObject().scene();
    placed_.reserve(visPoints.size());
    const WallMask vert(wallsVert, size), horiz(wallsHoriz, size);
    // The bare copy of each row's template, found once (an index: the list may grow).
    size_t bareOf[MazeTileTable::kRowCount];
    std::fill(std::begin(bareOf), std::end(bareOf), kNoBare);
    for (const Point& p : visPoints) {
        bool right = vert.Contains(Point{p.x + 0.5f, p.y});
        bool left = vert.Contains(Point{p.x - 0.5f, p.y});
        bool up = horiz.Contains(Point{p.x, p.y + 0.5f});
        bool down = horiz.Contains(Point{p.x, p.y - 0.5f});
        const MazeTileRow* row = MazeTileTable::Find(right, left, up, down);
        if (!row) continue;
        if (row->deadEnd) deadEnds.push_back(p);
        const ObjectRef& tile = this->*(row->tile);
        if (tile) {
            size_t& known = bareOf[MazeTileTable::IndexOf(*row)];
            if (known == kNoBare) known = static_cast<size_t>(&BareCopyOf(*tile) - bareTiles_.data());
            const BareTile& bare = bareTiles_[known];
            eng::GameObject* copy = scene.Instantiate(*bare.bare, eng::Vec3{p.x, p.y, 0}, eng::Quat::Identity(), under);
            const bool translateOnly = under && bare.bare->transform().localScale() == eng::Vec3::One();
            placed_.push_back({ObjectRef(copy), bare.mesh.get(), p, translateOnly});
            if (!bare.mesh && !tile->transform().children().empty()) wholeTiles_ = true;
        } else {
            ++missing;
        }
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
    for (const PlacedTile& p : placed_)
        if (p.tile && p.tile->transform().parent() == &parent)
            p.tile->transform().SetLocalPosition(p.tile->transform().localPosition() - eng::Vec3{c, c, 0});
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

const MazeGenerator2d::BareTile& MazeGenerator2d::BareCopyOf(const eng::GameObject& tile) {
    for (const BareTile& b : bareTiles_)
        if (b.original == &tile) return b;
    auto* filter = tile.GetComponent<eng::MeshFilter>();
    // A tile with parts below it is copied whole; the merge then finds its filters.
    if (!filter || !tile.transform().children().empty())
        return bareTiles_.emplace_back(BareTile{&tile, const_cast<eng::GameObject*>(&tile), nullptr});
    eng::GameObject* bare = gameObject().scene().CreateTemplate(tile.name);
    bare->tag = tile.tag;
    bare->layer = tile.layer;
    bare->SetActive(tile.activeSelf());
    bare->transform().SetLocalPosition(tile.transform().localPosition());
    bare->transform().SetLocalRotation(tile.transform().localRotation());
    bare->transform().SetLocalScale(tile.transform().localScale());
    for (const auto& c : tile.components())
        if (c.get() != filter && !dynamic_cast<const eng::MeshRenderer*>(c.get()) && !c->destroyPending())
            bare->AddComponent(c->Clone());
    return bareTiles_.emplace_back(BareTile{&tile, bare, filter->sharedMesh});
}

struct MazeGenerator2d::MergeJob {
    std::vector<CombineMeshes::CellPart> parts;
    std::vector<const eng::GameObject*> tiles;  // of each part
    std::string name;
    // The meshes of each row of chunks, made by a run of its own.
    std::vector<std::vector<std::shared_ptr<eng::Mesh>>> rowMeshes;
    void Run(int row) {
        const std::pair<int, int> rows{row, row + 1};
        rowMeshes[static_cast<size_t>(row)] = CombineMeshes::MakeChunkMeshes(parts, kChunkCells, name, &rows);
    }
    std::vector<std::shared_ptr<eng::Mesh>> Meshes() {
        std::vector<std::shared_ptr<eng::Mesh>> all;
        for (auto& row : rowMeshes)
            for (auto& mesh : row) all.push_back(std::move(mesh));
        return all;
    }
};

void MazeGenerator2d::StartMerge() {
    CombineMeshes* merge = mazeParent ? mazeParent->GetComponent<CombineMeshes>() : nullptr;
    if (!merge || wholeTiles_ || placed_.empty()) return;
    // Where ShiftToOrigin will put the tiles below the parent: the same sums it does.
    const float c = size * 0.5f - 0.5f;
    const eng::Transform& parent = mazeParent->transform();
    auto job = std::make_shared<MergeJob>();
    job->parts.reserve(placed_.size());
    job->tiles.reserve(placed_.size());
    for (const PlacedTile& p : placed_) {
        if (!p.mesh) continue;
        if (!p.tile || !p.translateOnly || p.tile->transform().parent() != &parent) return;  // merged as before
        CombineMeshes::CellPart part;
        part.mesh = p.mesh;
        part.cellX = static_cast<int>(p.cell.x);
        part.cellY = static_cast<int>(p.cell.y);
        part.translateOnly = true;
        part.offset = p.tile->transform().localPosition() - eng::Vec3{c, c, 0};
        job->parts.push_back(part);
        job->tiles.push_back(p.tile.get());
    }
    job->name = merge->MergedName();
    const int rows = (size - 1) / kChunkCells + 1;
    job->rowMeshes.resize(static_cast<size_t>(rows));
    merging_.job = job;
    merging_.runs.clear();
    for (int row = 0; row < rows; ++row) {
        merging_.runs.push_back(std::make_unique<eng::WorkerJob>());
        merging_.runs.back()->Start([job, row] { job->Run(row); });
    }
}

void MazeGenerator2d::MergeMeshes() {
    std::vector<PlacedTile> placed;
    placed.swap(placed_);
    const bool whole = wholeTiles_;
    wholeTiles_ = false;
    std::shared_ptr<MergeJob> job = std::move(merging_.job);
    // Every run is finished before any throw goes on: none may outlive the parts.
    std::exception_ptr failed;
    for (auto& run : merging_.runs) {
        try {
            run->Finish();
        } catch (...) {
            if (!failed) failed = std::current_exception();
        }
    }
    merging_.runs.clear();
    if (failed) std::rethrow_exception(failed);
    CombineMeshes* merge = mazeParent ? mazeParent->GetComponent<CombineMeshes>() : nullptr;
    if (!merge) return;
    const eng::Transform& parent = mazeParent->transform();
    if (job && !whole) {
        // The foreseen places hold if every merged tile is still there, where foreseen.
        size_t k = 0;
        bool held = true;
        for (const PlacedTile& p : placed) {
            if (!p.mesh) continue;
            if (!p.tile || p.tile->destroyPending() || k >= job->tiles.size() || job->tiles[k] != p.tile.get() ||
                p.tile->transform().parent() != &parent ||
                !(p.tile->transform().localPosition() == job->parts[k].offset)) {
                held = false;
                break;
            }
            ++k;
        }
        if (held && k == job->parts.size()) {
            merge->AddChunks(job->Meshes());
            return;
        }
    }
    std::vector<CombineMeshes::CellPart> parts;
    parts.reserve(placed.size());
    for (const PlacedTile& p : placed) {
        if (!p.mesh || !p.tile || p.tile->destroyPending()) continue;
        CombineMeshes::CellPart part;
        part.mesh = p.mesh;
        part.cellX = static_cast<int>(p.cell.x);
        part.cellY = static_cast<int>(p.cell.y);
        // The parent stands at the origin again after the shift: a tile right below it
        // that was only moved there needs no matrix.
        const eng::Transform& t = p.tile->transform();
        part.translateOnly = p.translateOnly && t.parent() == &parent;
        if (part.translateOnly) part.offset = t.localPosition();
        else part.transform = t.localToWorldMatrix();
        parts.push_back(part);
    }
    merge->CombineInChunks(parts, kChunkCells);
    // Tiles copied whole bring filters of their own below them: the walk merges those,
    // and the chunks with them, into the parent's one mesh.
    if (whole) merge->CombineInOneMesh();
}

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
    population.PlaceItems(deadEnds, visPoints, keyPos, static_cast<int>(itemTemplates.size()), itemCount, startItemCount,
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
    // A copy of the generator makes its own bare tiles from its own templates.
    bareTiles_.clear();
    placed_.clear();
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
    out["visPoints"] = visPoints.size();
    out["crossPoints"] = grid_.branchCount();
    out["deadEnds"] = deadEnds.size();
    out["wallsVert"] = wallsVert.size();
    out["wallsHoriz"] = wallsHoriz.size();
}
