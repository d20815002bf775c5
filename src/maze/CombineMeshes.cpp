// The mesh merge of the maze parent.
#include "maze/CombineMeshes.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

void CombineMeshes::CombineInOneMesh(const std::vector<eng::CombineInstance>& placed) {
    eng::MeshFilter* own = gameObject().GetComponent<eng::MeshFilter>();
    if (!own) {
        eng::Log::Warning("CombineMeshes: " + gameObject().name + " has no mesh filter, nothing merged");
        return;
    }
    eng::MeshRenderer* ownRenderer = gameObject().GetComponent<eng::MeshRenderer>();
    std::vector<eng::MeshFilter*> filters = gameObject().GetComponentsInChildren<eng::MeshFilter>();
    // The parts' meshes are kept alive here until merged: their filters are going.
    std::vector<std::shared_ptr<eng::Mesh>> meshes;
    std::vector<eng::CombineInstance> parts;
    meshes.reserve(filters.size());
    parts.reserve(filters.size() + placed.size());
    for (eng::MeshFilter* f : filters) {
        meshes.push_back(f->sharedMesh);
        parts.push_back({f->sharedMesh.get(), f->transform().localToWorldMatrix()});
        if (f == own) {
            parts.insert(parts.end(), placed.begin(), placed.end());
            continue;
        }
        eng::GameObject& part = f->gameObject();
        eng::MeshRenderer* r = part.GetComponent<eng::MeshRenderer>();
        if (r == ownRenderer) continue;
        if (r) eng::Engine::Destroy(r);
        eng::Engine::Destroy(f);
    }
    auto merged = std::make_shared<eng::Mesh>();
    merged->name = gameObject().name + " merged";
    merged->CombineMeshes(parts);
    own->sharedMesh = std::move(merged);
}

namespace {

// Each distinct part mesh is looked at once per merge: a maze uses fifteen tile meshes
// thousands of times.
class PartMeshes {
public:
    struct Facts {
        bool good = false;
        // Some vertex colour is not white. All-white colours draw as none do, so a chunk
        // of such parts keeps no colour list (a 60 x 60 maze saves 1.3 MB).
        bool tinted = false;
    };
    const Facts& Of(const eng::Mesh& m) {
        for (const auto& [mesh, facts] : seen_)
            if (mesh == &m) return facts;
        Facts f;
        std::string error;
        f.good = m.Validate(error);
        if (!f.good) eng::Log::Error("mesh merge leaves out a part: " + error);
        f.tinted = std::any_of(m.colors.begin(), m.colors.end(), [](const eng::Color& c) { return c != eng::Color::White(); });
        return seen_.emplace_back(&m, f).second;
    }

private:
    std::vector<std::pair<const eng::Mesh*, Facts>> seen_;
};

struct Chunk {
    std::vector<const CombineMeshes::CellPart*> parts;
    size_t vertices = 0, indices = 0;
    bool anyUv = false, anyColor = false;
};

// Where the next part of a chunk goes: the chunk's lists are sized once for all its
// parts and each part is written in place, already moved. This runs for every vertex of
// a maze.
struct ChunkWriter {
    eng::Vec3* vertices;
    eng::Vec2* uv;        // nullptr when no part of the chunk has UVs
    eng::Color* colors;   // nullptr when no part is tinted
    int* triangles;
    int base = 0;

    void Append(const CombineMeshes::CellPart& p) {
        const eng::Mesh& m = *p.mesh;
        const size_t n = m.vertices.size();
        const eng::Vec3* from = m.vertices.data();
        if (p.translateOnly) {
            const eng::Vec3 d = p.offset;
            for (size_t i = 0; i < n; ++i) vertices[i] = from[i] + d;
        } else {
            for (size_t i = 0; i < n; ++i) vertices[i] = p.transform.MultiplyPoint(from[i]);
        }
        vertices += n;
        if (uv) {
            // Parts without UVs keep the zeros the list was sized with.
            if (!m.uv.empty()) std::copy(m.uv.begin(), m.uv.end(), uv);
            uv += n;
        }
        if (colors) {
            if (m.colors.empty()) std::fill(colors, colors + n, eng::Color::White());
            else std::copy(m.colors.begin(), m.colors.end(), colors);
            colors += n;
        }
        const size_t nt = m.triangles.size();
        const int* t = m.triangles.data();
        for (size_t i = 0; i < nt; ++i) triangles[i] = base + t[i];
        triangles += nt;
        base += static_cast<int>(n);
    }
};

}  // namespace

void CombineMeshes::CombineInChunks(const std::vector<CellPart>& parts, int chunkCells) {
    if (parts.empty()) return;
    chunkCells = std::max(1, chunkCells);
    int maxX = 0, maxY = 0;
    for (const CellPart& p : parts) {
        maxX = std::max(maxX, p.cellX);
        maxY = std::max(maxY, p.cellY);
    }
    const int across = maxX / chunkCells + 1;
    const int rows = maxY / chunkCells + 1;
    std::vector<Chunk> chunks(static_cast<size_t>(across * rows));
    PartMeshes facts;
    for (const CellPart& p : parts) {
        if (!p.mesh || p.cellX < 0 || p.cellY < 0) continue;
        const PartMeshes::Facts& f = facts.Of(*p.mesh);
        if (!f.good) continue;
        Chunk& c = chunks[static_cast<size_t>((p.cellY / chunkCells) * across + p.cellX / chunkCells)];
        c.parts.push_back(&p);
        c.vertices += p.mesh->vertices.size();
        c.indices += p.mesh->triangles.size();
        c.anyUv |= !p.mesh->uv.empty();
        c.anyColor |= f.tinted;
    }
    const eng::MeshRenderer* look = gameObject().GetComponent<eng::MeshRenderer>();
    eng::Scene& scene = gameObject().scene();
    for (const Chunk& c : chunks) {
        if (c.parts.empty()) continue;
        auto mesh = std::make_shared<eng::Mesh>();
        mesh->name = gameObject().name + " merged";
        mesh->vertices.resize(c.vertices);
        mesh->triangles.resize(c.indices);
        if (c.anyUv) mesh->uv.resize(c.vertices);
        if (c.anyColor) mesh->colors.resize(c.vertices);
        ChunkWriter out{mesh->vertices.data(), c.anyUv ? mesh->uv.data() : nullptr,
                        c.anyColor ? mesh->colors.data() : nullptr, mesh->triangles.data()};
        for (const CellPart* p : c.parts) out.Append(*p);
        eng::GameObject* chunk = scene.CreateObject(kChunkName, &transform());
        // A level part like the tiles it draws: clearing the level takes it too.
        chunk->tag = kChunkTag;
        chunk->layer = gameObject().layer;
        chunk->AddComponent<eng::MeshFilter>()->sharedMesh = std::move(mesh);
        auto* renderer = chunk->AddComponent<eng::MeshRenderer>();
        if (look) {
            renderer->sharedMaterial = look->sharedMaterial;
            renderer->sortingLayerName = look->sortingLayerName;
            renderer->sortingOrder = look->sortingOrder;
            renderer->SetEnabled(look->enabled());
        }
    }
}
