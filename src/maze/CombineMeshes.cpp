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

// Merges the many small meshes of a maze into few, in one of two ways. CombineInOneMesh gathers
// the meshes of this object and its children, adds the placed ones, puts the result in this
// object's own filter and removes the children's filters and renderers. CombineInChunks leaves
// existing components alone: MakeChunkMeshes sorts the parts into square blocks of cells and
// builds a mesh for each block that has any, then AddChunks hangs each mesh on a new child object.
// MakeChunkMeshes works from its arguments and touches no scene object, while AddChunks creates
// objects and components.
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
        // The matrix leads to world space and nothing here converts back to this object's space,
        // so the merge counts on this object having an identity transform.
        parts.push_back({f->sharedMesh.get(), f->transform().localToWorldMatrix()});
        // The own filter must survive, as it receives the merged mesh. The placed parts join right
        // behind its mesh, ahead of the filters still to come.
        if (f == own) {
            parts.insert(parts.end(), placed.begin(), placed.end());
            continue;
        }
        eng::GameObject& part = f->gameObject();
        eng::MeshRenderer* r = part.GetComponent<eng::MeshRenderer>();
        // Also true when both are null: if this object has no renderer, a part without one keeps
        // its filter, though its mesh is merged.
        if (r == ownRenderer) continue;
        if (r) eng::Engine::Destroy(r);
        eng::Engine::Destroy(f);
    }
    auto merged = std::make_shared<eng::Mesh>();
    merged->name = MergedName();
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
    // Looks the mesh up by address in a short list, so a bad mesh is logged once however many
    // cells use it. The reference points into a vector and holds only until the next call that
    // adds a mesh.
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

// One block of cells while it is being collected. The pointers refer to the caller's part list,
// which must stay unchanged until the meshes are built. The totals size the reservations, and the
// flags decide for the whole block whether it carries uv or colour lists.
struct Chunk {
    std::vector<const CombineMeshes::CellPart*> parts;
    size_t vertices = 0, indices = 0;
    bool anyUv = false, anyColor = false;
};

// Appends one part to the chunk's mesh, already moved into place. The lists were given
// room for the whole chunk; each part's lists are copied in as they are and then moved in
// place, so no element is written twice. This runs for every vertex of a maze.
void Append(eng::Mesh& out, const CombineMeshes::CellPart& p, const Chunk& chunk) {
    const eng::Mesh& m = *p.mesh;
    const size_t base = out.vertices.size(), n = m.vertices.size();
    out.vertices.insert(out.vertices.end(), m.vertices.begin(), m.vertices.end());
    // Taken after the insert, which may move the storage.
    eng::Vec3* v = out.vertices.data() + base;
    if (p.translateOnly) {
        const eng::Vec3 d = p.offset;
        for (size_t i = 0; i < n; ++i) v[i] = v[i] + d;
    } else {
        for (size_t i = 0; i < n; ++i) v[i] = p.transform.MultiplyPoint(v[i]);
    }
    if (chunk.anyUv) {
        // A list must match the vertices one for one, so a part without uv is padded with zeros
        // once any part in the block has them.
        if (m.uv.empty()) out.uv.insert(out.uv.end(), n, eng::Vec2{});
        else out.uv.insert(out.uv.end(), m.uv.begin(), m.uv.end());
    }
    if (chunk.anyColor) {
        // White is the padding here because it draws the same as having no colours.
        if (m.colors.empty()) out.colors.insert(out.colors.end(), n, eng::Color::White());
        else out.colors.insert(out.colors.end(), m.colors.begin(), m.colors.end());
    }
    const size_t t0 = out.triangles.size(), nt = m.triangles.size();
    out.triangles.insert(out.triangles.end(), m.triangles.begin(), m.triangles.end());
    int* t = out.triangles.data() + t0;
    // Part indices count from the part's own first vertex. With 8 vertices already in the block,
    // index 2 becomes 10.
    const int shift = static_cast<int>(base);
    for (size_t i = 0; i < nt; ++i) t[i] += shift;
}

}  // namespace

// `rows` limits the work to chunk rows from first up to but not including second; null means all
// of them. The result runs row by row and leaves out empty chunks, so a position in it is not a
// chunk number.
std::vector<std::shared_ptr<eng::Mesh>> CombineMeshes::MakeChunkMeshes(const std::vector<CellPart>& parts,
                                                                        int chunkCells, const std::string& name,
                                                                        const std::pair<int, int>* rows) {
    std::vector<std::shared_ptr<eng::Mesh>> out;
    if (parts.empty()) return out;
    // Keeps the divisions below from dividing by zero.
    chunkCells = std::max(1, chunkCells);
    int maxX = 0, maxY = 0;
    // Measured over all the parts, even those outside `rows`, so calls for different row ranges
    // share one grid.
    for (const CellPart& p : parts) {
        maxX = std::max(maxX, p.cellX);
        maxY = std::max(maxY, p.cellY);
    }
    // With chunks of 8 cells and a largest x of 20, 20 / 8 + 1 gives 3 columns. Cell (17, 9) then
    // falls in column 2 of row 1, chunk 1 * 3 + 2 = 5.
    const int across = maxX / chunkCells + 1;
    const int chunkRows = maxY / chunkCells + 1;
    std::vector<Chunk> chunks(static_cast<size_t>(across * chunkRows));
    PartMeshes facts;
    for (const CellPart& p : parts) {
        // Negative cells must go before the division: -1 / 8 rounds to 0 and would land in the
        // first chunk.
        if (!p.mesh || p.cellX < 0 || p.cellY < 0) continue;
        if (rows && (p.cellY / chunkCells < rows->first || p.cellY / chunkCells >= rows->second)) continue;
        const PartMeshes::Facts& f = facts.Of(*p.mesh);
        if (!f.good) continue;
        Chunk& c = chunks[static_cast<size_t>((p.cellY / chunkCells) * across + p.cellX / chunkCells)];
        c.parts.push_back(&p);
        c.vertices += p.mesh->vertices.size();
        c.indices += p.mesh->triangles.size();
        c.anyUv |= !p.mesh->uv.empty();
        // Asks for a real tint, not just a colour list, so all-white parts do not make the chunk
        // carry colours.
        c.anyColor |= f.tinted;
    }
    for (const Chunk& c : chunks) {
        if (c.parts.empty()) continue;
        auto mesh = std::make_shared<eng::Mesh>();
        mesh->name = name;
        // Exact totals from the pass above, so the appends never reallocate.
        mesh->vertices.reserve(c.vertices);
        mesh->triangles.reserve(c.indices);
        if (c.anyUv) mesh->uv.reserve(c.vertices);
        if (c.anyColor) mesh->colors.reserve(c.vertices);
        for (const CellPart* p : c.parts) Append(*mesh, *p, c);
        out.push_back(std::move(mesh));
    }
    return out;
}

void CombineMeshes::AddChunks(std::vector<std::shared_ptr<eng::Mesh>> meshes) {
    const eng::MeshRenderer* look = gameObject().GetComponent<eng::MeshRenderer>();
    eng::Scene& scene = gameObject().scene();
    for (auto& mesh : meshes) {
        eng::GameObject* chunk = scene.CreateObject(kChunkName, &transform());
        // A level part like the tiles it draws: clearing the level takes it too.
        chunk->tag = kChunkTag;
        chunk->layer = gameObject().layer;
        chunk->AddComponent<eng::MeshFilter>()->sharedMesh = std::move(mesh);
        auto* renderer = chunk->AddComponent<eng::MeshRenderer>();
        // Each chunk copies this object's look, including whether it is shown. Without a renderer
        // here the new ones keep their defaults.
        if (look) {
            renderer->sharedMaterial = look->sharedMaterial;
            renderer->sortingLayerName = look->sortingLayerName;
            renderer->sortingOrder = look->sortingOrder;
            renderer->SetEnabled(look->enabled());
        }
    }
}

std::string CombineMeshes::MergedName() const { return gameObject().name + " merged"; }

// All the meshes are finished before the first child is created, and `parts` is not needed after
// the call.
void CombineMeshes::CombineInChunks(const std::vector<CellPart>& parts, int chunkCells) {
    AddChunks(MakeChunkMeshes(parts, chunkCells, MergedName()));
}
