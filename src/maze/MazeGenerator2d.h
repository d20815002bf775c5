// Builds one level: carves a square maze one step per frame, then tiles and dresses it.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/audio/ReverbZone.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "maze/LevelMeshBuilder.h"
#include "maze/LevelPlan.h"
#include "maze/MazeGrid2d.h"
#include "maze/MazeGridViews.h"

namespace eng {
class Material;
class ParticleSystem;
class SpriteRenderer;
}

// Sits on the main camera object. Cell (x, y) has integer coordinates from 0 to size - 1,
// one world unit per cell; a wall is known by its midpoint: (x +- 0.5, y) for vertical
// walls, (x, y +- 0.5) for horizontal ones. A wall stands while its midpoint is listed.
class MazeGenerator2d : public eng::Behaviour {
    TW_COMPONENT(MazeGenerator2d)
public:
    using Point = eng::Vec2;
    using ObjectRef = eng::Handle<eng::GameObject>;

    MazeGenerator2d() = default;
    MazeGenerator2d(const MazeGenerator2d& o) = default;

    // Starts a new level and returns at once; the caller passes an even size from 6 to 60.
    // The build it answers finishes in the frame the level is ready (entrance, exit, items
    // placed, the plan's player copied to the entrance); a plan that comes before that
    // gives the earlier build up.
    LevelBuild GenerateMaze(const LevelPlan& plan);
    // The same without a player, for the maze on its own.
    void GenerateMaze(int mazeSize, int zombieCount, bool keyOn);
    // Fills both wall lists with every wall of the grid, bottom row first.
    void BuildWalls();
    // One carving step of the grid.
    void ContinueBuild();
    // True when the carving has entered `point`.
    bool VisitedPoint(Point point) const;
    // Knocks out `count` random walls, outer walls included.
    void DeleteRandomWalls(int count);
    // The stepping routine: one carving step at the end of each frame, then the finish.
    eng::Routine WhaitAndContinue();
    // One tile per carved cell, by its walls; records the dead ends in carving order.
    void PlaceCells();
    // Moves the finished maze so that its centre lies on the origin and dresses it.
    void Collect();
    // Puts the key into a dead end far from the entrance and the items into the other
    // dead ends (grid coordinates, before the shift).
    void PlaceItem();
    // Starts making the merged chunks' meshes on the workers while Collect dresses the
    // level, the tiles' places after the shift foreseen.
    void StartMerge();
    // Merges the tiles PlaceCells made into the maze parent's chunks (the finish's last
    // step, after Collect).
    void MergeMeshes();

    void Dump(nlohmann::json& out) const override;
    void RemapReferences(const eng::CloneMap& map) override;

    // Scene values.
    // Ambience reverb; its preset follows the dungeon type.
    eng::Handle<eng::ReverbZone> reverb;
    // Wall material by dungeon type, given to the maze parent's renderer.
    std::shared_ptr<eng::Material> wallsStone, wallsWood, wallsSand;
    ObjectRef enterCellStone, enterCellWood, enterCellSand;
    ObjectRef exitCellStone, exitCellWood, exitCellSand;
    // The loading bar; its parent is the whole loading display.
    ObjectRef loadingLine;
    // Full-screen background of the loading display.
    eng::Handle<eng::SpriteRenderer> back;
    // Played while generating.
    eng::Handle<eng::ParticleSystem> backEffect;
    ObjectRef torchTemplate;
    std::vector<ObjectRef> itemTemplates;
    ObjectRef keyTemplate;
    // Cell tiles by their walls (see the tile table in the source).
    ObjectRef noWallsCell, rightCell, leftCell, upCell, downCell;
    ObjectRef rightLeftCell, rightUpCell, rightDownCell, leftUpCell, leftDownCell, upDownCell;
    ObjectRef closedLeftCell, closedRightCell, closedUpCell, closedDownCell;
    // Receives every level part and the merged mesh.
    ObjectRef mazeParent;
    ObjectRef zombie;
    // Shown while generating; may be absent.
    ObjectRef title;
    // Discourages straight corridors.
    bool randomize = false;
    // Knocks out extra walls after carving, which adds loops.
    bool cycling = false;

    // Carving state: views of the grid, which alone holds it, in world points.
    // Walls still standing, by midpoint.
    WallPoints wallsVert() const { return WallPoints(grid_, true); }
    WallPoints wallsHoriz() const { return WallPoints(grid_, false); }
    // Cells entered by the carving, in order of entry.
    CellPoints visPoints() const { return CellPoints(grid_.entered()); }
    Point startPoint;
    int startItemCount = 0;
    ObjectRef startCell;
    bool endLoop = false;
    Point endPoint;
    // Branch cells kept for backtracking, resumed in random order.
    std::vector<Point> crossPoints() const;
    // The carving head.
    Point curPoint() const { return CellPoints::ToPoint(grid_.head()); }
    // Cells with exactly one opening, in carving order.
    std::vector<Point> deadEnds;
    int zombies = 0;
    // The cell the head left on its last move.
    Point lastPoint() const { return CellPoints::ToPoint(grid_.last()); }
    bool keyState = false;
    // 0 stone, 1 wood, 2 sand.
    int dungeonType = 0;
    int itemCount = 0;
    ObjectRef endCell;
    bool endGeneration = false;
    int size = 0;

    // The carving as it stands on the plain grid; written only to lay a carving out by hand.
    const MazeGrid2d& grid() const { return grid_; }
    MazeGrid2d& grid() { return grid_; }

private:
    // The grid draws from the engine's shared generator, as everything else in the level.
    static int SharedRange(int a, int b);
    MazeGrid2d grid_{&MazeGenerator2d::SharedRange};
    void ShowLoading(bool on);
    void PlaceEntranceAndExit();
    void FinishGeneration();
    void ShiftToOrigin();
    void PlaceTorches();
    void SetWallMaterial();
    // The tiles and the merged chunks.
    LevelMeshBuilder levelMesh_;
    // A copy of `original` at `position` without rotation, or nullptr (with a log line)
    // when the scene left that template unset.
    eng::GameObject* Spawn(const ObjectRef& original, eng::Vec3 position, const char* field);

    // Population and the hand-over of the built level (see the section in the source).
    // A copy of `original` at the cell with the template's own rotation.
    eng::GameObject* SpawnTurned(const ObjectRef& original, Point cell, const char* field);
    void PlacePlayer(Point s);
    void PlaceZombies(Point s, Point e);
    void HandOver(Point s, Point e);
    // The level asked for and its answer; the player placed at the entrance.
    LevelPlan plan_;
    LevelBuild build_;
    ObjectRef placedPlayer_;
};
