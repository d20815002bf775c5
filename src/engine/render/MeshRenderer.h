// Draws the mesh of the object's mesh filter with a material, in one batch.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace eng {

class MeshFilter;

class MeshRenderer : public Renderer {
    TW_COMPONENT(MeshRenderer)
public:
    std::shared_ptr<Material> sharedMaterial;  // none: vertex colours, untextured

    bool WorldBounds(RenderContext& ctx, Bounds2D& out) const override;
    // The mesh's spans that touch the visible rectangle go into the draw list in the
    // mesh's order, neighbours as one piece, all in one batch (joined by neighbours of the
    // same texture), so a merged maze is one device call of the part on screen.
    void Draw(RenderContext& ctx) const override;
    void Dump(nlohmann::json& out) const override;

private:
    // The mesh and its summary; nothing when there is no mesh or it is broken.
    const MeshSummary* DrawableMesh(const Mesh*& mesh) const;
    void DrawRange(RenderContext& ctx, const Mesh& m, const Affine2D& xf, int firstVertex, int endVertex,
                   int firstIndex, int indexCount) const;
    // The mesh's vertices with colour and texture coordinates as the device takes them,
    // made again when the mesh or the material's colour changes; a frame only moves them.
    const std::vector<RenderVertex>& Baked(const Mesh& m, const MeshSummary& s, Color tint) const;
    // A broken mesh is reported once, not every frame.
    mutable bool reported_ = false;
    // A copy starts without: the cache can be as big as a whole maze.
    struct BakedVertices {
        std::vector<RenderVertex> vertices;
        std::uint64_t serial = 0;
        Color tint;
        BakedVertices() = default;
        BakedVertices(const BakedVertices&) {}
        BakedVertices& operator=(const BakedVertices&) { return *this = BakedVertices(); }
        BakedVertices& operator=(BakedVertices&&) = default;
    };
    mutable BakedVertices baked_;
};

}  // namespace eng
