// Mesh building, checks and merging.
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"

namespace eng {

// Builds triangle lists, checks them and works out what drawing needs. Editing methods end in
// MarkChanged, which raises version_; summary() compares a stamp of version, storage addresses and
// sizes with the last one and runs Summarise only when they differ. Summarise validates first,
// because cutting the index list into spans reads vertices through those indices. CombineMeshes
// applies the same check to each part before merging it.
void Bounds2D::Encapsulate(Vec2 p) {
    if (empty) {
        min = max = p;
        empty = false;
        return;
    }
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
}

// An empty box's corners mean nothing, so they must not reach the point version. Two opposite
// corners are enough to cover the other box.
void Bounds2D::Encapsulate(const Bounds2D& o) {
    if (o.empty) return;
    Encapsulate(o.min);
    Encapsulate(o.max);
}

void Mesh::Clear() {
    vertices.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
    MarkChanged();
}

void Mesh::AddQuad(Vec3 bl, Vec3 br, Vec3 tr, Vec3 tl, Vec2 uvMin, Vec2 uvMax, Color color) {
    // Keep the optional channels one per vertex once any vertex has them.
    if (uv.size() < vertices.size()) uv.resize(vertices.size());
    if (colors.size() < vertices.size()) colors.resize(vertices.size(), Color::White());
    // Taken before the vertices are appended, so it is the index of the new quad's first corner.
    int base = vertexCount();
    vertices.insert(vertices.end(), {bl, br, tr, tl});
    uv.insert(uv.end(), {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}});
    colors.insert(colors.end(), 4, color);
    // Two triangles share the diagonal from bottom-left to top-right: with base 4 they are 4, 5, 6
    // and 4, 6, 7.
    triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    MarkChanged();
}

// Stops at the first problem found and leaves `error` untouched when the mesh is valid.
bool Mesh::Validate(std::string& error) const {
    if (triangles.size() % 3 != 0) {
        error = "mesh '" + name + "' has " + std::to_string(triangles.size()) + " indices, not a multiple of 3";
        return false;
    }
    if (!uv.empty() && uv.size() != vertices.size()) {
        error = "mesh '" + name + "' has " + std::to_string(uv.size()) + " texture coordinates for " +
                std::to_string(vertices.size()) + " vertices";
        return false;
    }
    if (!colors.empty() && colors.size() != vertices.size()) {
        error = "mesh '" + name + "' has " + std::to_string(colors.size()) + " colours for " +
                std::to_string(vertices.size()) + " vertices";
        return false;
    }
    for (int i : triangles)
        if (i < 0 || i >= vertexCount()) {
            error = "mesh '" + name + "' has index " + std::to_string(i) + " outside its " +
                    std::to_string(vertices.size()) + " vertices";
            return false;
        }
    return true;
}

Bounds2D Mesh::bounds() const {
    Bounds2D b;
    for (const Vec3& v : vertices) b.Encapsulate(v.xy());
    return b;
}

// The addresses are only compared, never followed. Writing into a list in place alters neither
// address nor size, so only version_ can reveal it.
Mesh::Stamp Mesh::CurrentStamp() const {
    return {version_,
            {vertices.data(), uv.data(), colors.data(), triangles.data()},
            {vertices.size(), uv.size(), colors.size(), triangles.size()}};
}

// The returned reference points at the mesh's own cache: a later call after a change overwrites
// it, spans included.
const MeshSummary& Mesh::summary() const {
    const Stamp now = CurrentStamp();
    if (!summarised_ || !(now == stamp_)) {
        Summarise();
        stamp_ = now;
        summarised_ = true;
    }
    return summary_;
}

void Mesh::Summarise() const {
    static std::atomic<std::uint64_t> serials{0};
    // The counter is shared by all meshes and its first value is 1, so a cache that still holds
    // serial 0 matches no summary. An invalid mesh gets a new serial too.
    summary_.serial = ++serials;
    summary_.error.clear();
    summary_.spans.clear();
    summary_.valid = Validate(summary_.error);
    // Covers every vertex, even those no triangle uses, whereas a span's box covers only the
    // vertices its triangles index.
    summary_.bounds = bounds();
    if (!summary_.valid) return;
    const int indexCount = static_cast<int>(triangles.size());
    summary_.spans.reserve(static_cast<size_t>(indexCount / (3 * kSpanTriangles) + 1));
    // A span takes 3 x 32 = 96 indices, so 300 indices give spans of 96, 96, 96 and 12. The step
    // is a multiple of three, so no triangle is split between spans.
    for (int first = 0; first < indexCount; first += 3 * kSpanTriangles) {
        MeshSpan s;
        s.firstIndex = first;
        s.indexCount = std::min(3 * kSpanTriangles, indexCount - first);
        // Starts both ends from a real index; starting from 0 would stretch the vertex range down
        // to the start of the mesh.
        s.firstVertex = s.lastVertex = triangles[first];
        for (int k = first; k < first + s.indexCount; ++k) {
            const int i = triangles[k];
            s.firstVertex = std::min(s.firstVertex, i);
            s.lastVertex = std::max(s.lastVertex, i);
            s.bounds.Encapsulate(vertices[i].xy());
        }
        summary_.spans.push_back(s);
    }
}

void Mesh::CombineMeshes(const std::vector<CombineInstance>& parts) {
    // Parts may include this mesh itself: merge into fresh lists, then swap them in.
    std::vector<Vec3> v;
    std::vector<Vec2> t;
    std::vector<Color> c;
    std::vector<int> tri;
    bool anyUv = false, anyColor = false;
    size_t nv = 0, ni = 0;
    std::string error;
    // The first pass finds which optional channels the result needs and how much to reserve.
    // Invalid parts are still counted here, so the reservation may be larger than the result.
    for (const CombineInstance& p : parts) {
        if (!p.mesh) continue;
        anyUv |= !p.mesh->uv.empty();
        anyColor |= !p.mesh->colors.empty();
        nv += p.mesh->vertices.size();
        ni += p.mesh->triangles.size();
    }
    v.reserve(nv);
    tri.reserve(ni);
    if (anyUv) t.reserve(nv);
    if (anyColor) c.reserve(nv);
    for (const CombineInstance& p : parts) {
        if (!p.mesh) continue;
        if (!p.mesh->Validate(error)) {
            Log::Error("mesh merge leaves out a part: " + error);
            continue;
        }
        const Mesh& m = *p.mesh;
        // Indices are local to their part and must be shifted by the vertices already merged:
        // after a part of 4 vertices, the next part's index 2 becomes 6.
        int base = static_cast<int>(v.size());
        for (const Vec3& pos : m.vertices) v.push_back(p.transform.MultiplyPoint(pos));
        if (anyUv) {
            // Filling the gap keeps the channel one per vertex; otherwise later parts' coordinates
            // would slide onto the wrong vertices and Validate would reject the result.
            if (m.uv.empty()) t.insert(t.end(), m.vertices.size(), Vec2{});
            else t.insert(t.end(), m.uv.begin(), m.uv.end());
        }
        if (anyColor) {
            if (m.colors.empty()) c.insert(c.end(), m.vertices.size(), Color::White());
            else c.insert(c.end(), m.colors.begin(), m.colors.end());
        }
        for (int i : m.triangles) tri.push_back(base + i);
    }
    // All parts have been read by now, so replacing the lists cannot disturb a part that is this
    // mesh.
    vertices.swap(v);
    uv.swap(t);
    colors.swap(c);
    triangles.swap(tri);
    MarkChanged();
}

}  // namespace eng
