// Draws the mesh of the object's mesh filter with a material, in one batch.
#pragma once

#include <memory>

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
    // A broken mesh is reported once, not every frame.
    mutable bool reported_ = false;
};

}  // namespace eng
