// The level's tiles from bare template copies, and their meshes merged into chunks on the workers.
#include "maze/LevelMeshBuilder.h"

#include <exception>
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "maze/CombineMeshes.h"

struct LevelMeshBuilder::MergeJob {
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

void LevelMeshBuilder::Clear() {
    placed_.clear();
    wholeTiles_ = false;
}

void LevelMeshBuilder::Begin(eng::Scene& scene, const ObjectRef& mazeParent, size_t count) {
    scene_ = &scene;
    mazeParent_ = mazeParent;
    // Tiles go straight below the maze parent when it stands at the origin unturned: the
    // same world place, and the shift then moves them without re-parenting thousands of
    // scene roots in the finish frame.
    under_ = nullptr;
    if (mazeParent) {
        const eng::Transform& t = mazeParent->transform();
        if (t.position() == eng::Vec3{} && t.rotation() == eng::Quat::Identity() && t.lossyScale() == eng::Vec3::One())
            under_ = &mazeParent->transform();
    }
    placed_.reserve(placed_.size() + count);
}

void LevelMeshBuilder::Place(size_t kind, Point cell) {
    const BareTile& bare = bareTiles_[kind];
    eng::GameObject* copy = scene_->Instantiate(*bare.bare, eng::Vec3{cell.x, cell.y, 0}, eng::Quat::Identity(), under_);
    const bool translateOnly = under_ && bare.bare->transform().localScale() == eng::Vec3::One();
    placed_.push_back({ObjectRef(copy), bare.mesh.get(), cell, translateOnly});
    if (!bare.mesh && !bare.original->transform().children().empty()) wholeTiles_ = true;
}

void LevelMeshBuilder::ShiftPlaced(eng::Vec3 centre) {
    if (!mazeParent_) return;
    const eng::Transform* parent = &mazeParent_->transform();
    for (const PlacedTile& p : placed_)
        if (p.tile && p.tile->transform().parent() == parent)
            p.tile->transform().SetLocalPosition(p.tile->transform().localPosition() - centre);
}

size_t LevelMeshBuilder::KindOf(const eng::GameObject& tile) {
    for (size_t k = 0; k < bareTiles_.size(); ++k)
        if (bareTiles_[k].original == &tile) return k;
    const size_t kind = bareTiles_.size();
    auto* filter = tile.GetComponent<eng::MeshFilter>();
    // A tile with parts below it is copied whole; the merge then finds its filters.
    if (!filter || !tile.transform().children().empty()) {
        bareTiles_.push_back(BareTile{&tile, const_cast<eng::GameObject*>(&tile), nullptr});
        return kind;
    }
    eng::GameObject* bare = scene_->CreateTemplate(tile.name);
    bare->tag = tile.tag;
    bare->layer = tile.layer;
    bare->SetActive(tile.activeSelf());
    bare->transform().SetLocalPosition(tile.transform().localPosition());
    bare->transform().SetLocalRotation(tile.transform().localRotation());
    bare->transform().SetLocalScale(tile.transform().localScale());
    for (const auto& c : tile.components())
        if (c.get() != filter && !dynamic_cast<const eng::MeshRenderer*>(c.get()) && !c->destroyPending())
            bare->AddComponent(c->Clone());
    bareTiles_.push_back(BareTile{&tile, bare, filter->sharedMesh});
    return kind;
}

void LevelMeshBuilder::StartMerge(int size, eng::Vec3 centre) {
    CombineMeshes* merge = mazeParent_ ? mazeParent_->GetComponent<CombineMeshes>() : nullptr;
    if (!merge || wholeTiles_ || placed_.empty()) return;
    const eng::Transform& parent = mazeParent_->transform();
    auto job = std::make_shared<MergeJob>();
    job->parts.reserve(placed_.size());
    job->tiles.reserve(placed_.size());
    for (const PlacedTile& p : placed_) {
        if (!p.mesh) continue;
        if (!p.tile || !p.translateOnly || p.tile->transform().parent() != &parent) return;  // merged as they stand
        CombineMeshes::CellPart part;
        part.mesh = p.mesh;
        part.cellX = static_cast<int>(p.cell.x);
        part.cellY = static_cast<int>(p.cell.y);
        part.translateOnly = true;
        // The same sum ShiftPlaced makes.
        part.offset = p.tile->transform().localPosition() - centre;
        job->parts.push_back(part);
        job->tiles.push_back(p.tile.get());
    }
    job->name = merge->MergedName();
    const int rows = (size - 1) / kChunkCells + 1;
    job->rowMeshes.resize(static_cast<size_t>(rows));
    job_ = job;
    runs_.clear();
    for (int row = 0; row < rows; ++row) {
        runs_.push_back(std::make_unique<eng::WorkerJob>());
        runs_.back()->Start([job, row] { job->Run(row); });
    }
}

bool LevelMeshBuilder::HeldAsForeseen(const MergeJob& job, const std::vector<PlacedTile>& placed) const {
    const eng::Transform* parent = &mazeParent_->transform();
    size_t k = 0;
    for (const PlacedTile& p : placed) {
        if (!p.mesh) continue;
        if (!p.tile || p.tile->destroyPending() || k >= job.tiles.size() || job.tiles[k] != p.tile.get() ||
            p.tile->transform().parent() != parent || !(p.tile->transform().localPosition() == job.parts[k].offset))
            return false;
        ++k;
    }
    return k == job.parts.size();
}

void LevelMeshBuilder::MergeMeshes() {
    std::vector<PlacedTile> placed;
    placed.swap(placed_);
    const bool whole = wholeTiles_;
    wholeTiles_ = false;
    std::shared_ptr<MergeJob> job = std::move(job_);
    // Every run is finished before any throw goes on: none may outlive the parts.
    std::exception_ptr failed;
    for (auto& run : runs_) {
        try {
            run->Finish();
        } catch (...) {
            if (!failed) failed = std::current_exception();
        }
    }
    runs_.clear();
    if (failed) std::rethrow_exception(failed);
    CombineMeshes* merge = mazeParent_ ? mazeParent_->GetComponent<CombineMeshes>() : nullptr;
    if (!merge) return;
    if (job && !whole && HeldAsForeseen(*job, placed)) {
        merge->AddChunks(job->Meshes());
        return;
    }
    MergeAsTheyStand(placed, whole);
}

void LevelMeshBuilder::MergeAsTheyStand(const std::vector<PlacedTile>& placed, bool whole) {
    CombineMeshes* merge = mazeParent_->GetComponent<CombineMeshes>();
    const eng::Transform& parent = mazeParent_->transform();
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
