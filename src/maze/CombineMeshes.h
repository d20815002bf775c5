// Merges the meshes below its object into a few meshes, so a whole maze is a handful of draws.
#pragma once

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

// Sits on the maze parent. After the merge the parts keep their objects and colliders
// but lose their mesh filters and renderers; the object's own renderer draws it all.
class CombineMeshes : public eng::Behaviour {
    TW_COMPONENT(CombineMeshes)
public:
    CombineMeshes() = default;

    // Gathers every mesh filter of this object and its active descendants in hierarchy
    // order (this object's first), each with its object's local-to-world transform, and
    // puts them, merged into one list of triangles, into a new mesh of this object.
    // `placed` are meshes of parts that were never given a filter of their own (each with
    // its world transform); they follow this object's own mesh, before the filters below.
    void CombineInOneMesh(const std::vector<eng::CombineInstance>& placed = {});

    // A mesh that was never given a filter of its own, placed at a cell of a square grid
    // of whole cells from (0, 0). `transform` puts it into this object's space; when it
    // only moves the mesh, `offset` does the same with no matrix per vertex.
    struct CellPart {
        const eng::Mesh* mesh = nullptr;
        int cellX = 0, cellY = 0;
        bool translateOnly = true;
        eng::Vec3 offset;
        eng::Mat4 transform;
    };
    // Merges the parts into one mesh per square of `chunkCells` x `chunkCells` cells,
    // each on a new child object named "Maze chunk" (tagged "MazePart", on this object's
    // layer, drawn with a copy of this object's renderer settings), so that the renderer can
    // leave out the squares off screen. Within a chunk the parts keep their given order;
    // chunks go bottom row first, left to right. A chunk whose parts are all white keeps
    // no colour list, which draws the same. A part whose mesh is broken is left out
    // with a log line.
    void CombineInChunks(const std::vector<CellPart>& parts, int chunkCells);
    // CombineInChunks in two halves. The chunks' meshes, in the order the chunks go, each
    // named `name`; this touches no scene object, so a worker may make them while the
    // level's objects are placed (the parts' meshes must not change meanwhile).
    // With `rows`, only the chunk rows [rows->first, rows->second) are made: the rows'
    // meshes, made apart and put one after another, are the whole list.
    static std::vector<std::shared_ptr<eng::Mesh>> MakeChunkMeshes(const std::vector<CellPart>& parts,
                                                                   int chunkCells, const std::string& name,
                                                                   const std::pair<int, int>* rows = nullptr);
    // A "Maze chunk" child for each mesh, in order.
    void AddChunks(std::vector<std::shared_ptr<eng::Mesh>> meshes);
    // The name the merged meshes get.
    std::string MergedName() const;

    static constexpr const char* kChunkName = "Maze chunk";
    static constexpr const char* kChunkTag = "MazePart";
};
