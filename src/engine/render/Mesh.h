// Triangle mesh data: positions, texture coordinates, colours and triangle indices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Mesh;

// One mesh to merge and where it goes.
struct CombineInstance {
    const Mesh* mesh = nullptr;
    Mat4 transform;
};

// Axis-aligned box in the mesh's own space.
struct Bounds2D {
    Vec2 min, max;
    bool empty = true;
    void Encapsulate(Vec2 p);
    void Encapsulate(const Bounds2D& o);
    bool Overlaps(const Bounds2D& o) const {
        return !empty && !o.empty && max.x >= o.min.x && min.x <= o.max.x && max.y >= o.min.y && min.y <= o.max.y;
    }
};

// A run of consecutive triangles that lie close together, for drawing part of a large
// mesh: its triangles [firstIndex, firstIndex + indexCount) of the index list use only
// the vertices [firstVertex, lastVertex].
struct MeshSpan {
    int firstIndex = 0, indexCount = 0;
    int firstVertex = 0, lastVertex = 0;
    Bounds2D bounds;
};

// What drawing needs to know about a mesh's lists, worked out once per change.
struct MeshSummary {
    std::uint64_t serial = 0;  // new for every summary made, of any mesh
    bool valid = false;
    std::string error;  // why not, when not valid
    Bounds2D bounds;
    std::vector<MeshSpan> spans;  // in index order; empty when the mesh is not valid
};

class Mesh {
public:
    std::string name;
    // Local positions, one world unit per maze cell. The z part only sorts: the camera
    // looks along +z, so nothing is hidden by depth.
    std::vector<Vec3> vertices;
    // Texture coordinates from (0, 0) at the texture's bottom-left to (1, 1) at its
    // top-right; empty draws untextured.
    std::vector<Vec2> uv;
    // Per-vertex colours multiplied with the material colour; empty means white.
    std::vector<Color> colors;
    // Three vertex indices per triangle.
    std::vector<int> triangles;

    void Clear();
    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    // Appends a quad of four corners (bottom-left, bottom-right, top-right, top-left)
    // with the texture rectangle uvMin..uvMax (bottom-left, top-right) and a colour.
    void AddQuad(Vec3 bl, Vec3 br, Vec3 tr, Vec3 tl, Vec2 uvMin, Vec2 uvMax, Color color = Color::White());

    // True when every index points at a vertex, the index count is a multiple of three
    // and uv and colours are empty or one per vertex; otherwise `error` says what is wrong.
    bool Validate(std::string& error) const;
    Bounds2D bounds() const;

    // Validity, bounds and spans as of the lists' current contents, kept until they
    // change: a change of any list's size or storage shows by itself; code that writes
    // into the lists in place (same sizes) calls MarkChanged() afterwards.
    const MeshSummary& summary() const;
    void MarkChanged() { ++version_; }
    // Triangles per span: a maze cell's tile is a few dozen.
    static constexpr int kSpanTriangles = 32;

    // Replaces this mesh by all `parts`, each moved by its transform, as one list of
    // triangles. Parts without uv or colours get (0, 0) and white where the merged mesh
    // needs them. An invalid part is left out and logged.
    void CombineMeshes(const std::vector<CombineInstance>& parts);

private:
    struct Stamp {
        std::uint64_t version = 0;
        const void* data[4] = {};
        size_t sizes[4] = {};
        bool operator==(const Stamp&) const = default;
    };
    Stamp CurrentStamp() const;
    void Summarise() const;

    std::uint64_t version_ = 0;
    mutable bool summarised_ = false;
    mutable Stamp stamp_;
    mutable MeshSummary summary_;
};

}  // namespace eng
