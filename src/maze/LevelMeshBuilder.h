// Makes a level's cell tiles from their templates and merges the tiles' meshes into chunks.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/WorkerJob.h"

namespace eng {
class Mesh;
class Scene;
class Transform;
}

// Owned by the maze generator, one level at a time: Begin, a Place per cell, then the
// generator's shift (ShiftPlaced), StartMerge before the level is dressed and MergeMeshes
// after it. The tiles draw through the merged chunks of the maze parent's CombineMeshes;
// they keep their colliders. A copy has no level under way and makes its own bare tiles.
class LevelMeshBuilder {
public:
    using Point = eng::Vec2;
    using ObjectRef = eng::Handle<eng::GameObject>;

    // Cells per side of one merged chunk: about a screen's share, so that the renderer
    // leaves most of a big maze out.
    static constexpr int kChunkCells = 10;

    LevelMeshBuilder() = default;
    LevelMeshBuilder(const LevelMeshBuilder&) {}
    LevelMeshBuilder& operator=(const LevelMeshBuilder&) = delete;

    // Forgets the last level's tiles; they stay in the scene.
    void Clear();
    // Readies `count` more tiles in `scene`, below `mazeParent` where it stands at the
    // origin unturned, as it does between levels.
    void Begin(eng::Scene& scene, const ObjectRef& mazeParent, size_t count);
    // The kind of tile a template makes: its bare copy, made on first asking. Kinds stay
    // valid across levels.
    size_t KindOf(const eng::GameObject& tile);
    // A tile of that kind at `cell` without rotation.
    void Place(size_t kind, Point cell);
    // Moves the tiles already below the maze parent so that `centre`, in its space, comes
    // to its origin: where the gathering would have put them once the parent's own moves
    // are done.
    void ShiftPlaced(eng::Vec3 centre);
    // Starts making the chunk meshes on the workers, the tiles' places after the shift by
    // `centre` foreseen; `size` cells a side.
    void StartMerge(int size, eng::Vec3 centre);
    // Takes the chunks StartMerge made if the tiles stand where foreseen, else merges
    // them as they stand; then the tiles are forgotten.
    void MergeMeshes();

private:
    // Each tile placed, in placing order: bare tiles carry no mesh, as the chunks draw them.
    struct PlacedTile {
        ObjectRef tile;
        // The template's mesh, kept alive by bareTiles_; nullptr for a tile copied whole.
        const eng::Mesh* mesh = nullptr;
        Point cell;
        // Straight below the maze parent, unturned and unscaled: it only needs moving.
        bool translateOnly = false;
    };
    // A copy of a tile template without its mesh filter and renderer, made on first use.
    struct BareTile {
        const eng::GameObject* original;
        eng::GameObject* bare;
        std::shared_ptr<eng::Mesh> mesh;
    };
    // The merge begun by StartMerge: its parts, the tile each stands for, its meshes.
    struct MergeJob;

    // True when every merged tile is still there, where StartMerge foresaw it.
    bool HeldAsForeseen(const MergeJob& job, const std::vector<PlacedTile>& placed) const;
    // Merges the tiles as they stand.
    void MergeAsTheyStand(const std::vector<PlacedTile>& placed, bool whole);

    eng::Scene* scene_ = nullptr;
    ObjectRef mazeParent_;
    // The parent the tiles go straight below, or nullptr.
    eng::Transform* under_ = nullptr;
    std::vector<PlacedTile> placed_;
    // Some tile was copied whole with its parts below it: the merge must look for filters.
    bool wholeTiles_ = false;
    std::vector<BareTile> bareTiles_;
    std::shared_ptr<MergeJob> job_;
    // One run per row of chunks, so that the workers share the merge.
    std::vector<std::unique_ptr<eng::WorkerJob>> runs_;
};
