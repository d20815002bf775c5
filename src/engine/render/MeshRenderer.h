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
    // The whole mesh goes into the draw list as one piece, so a merged maze is one
    // device call (joined by neighbours of the same texture, never split).
    void Draw(RenderContext& ctx) const override;
    void Dump(nlohmann::json& out) const override;

private:
    const Mesh* DrawableMesh() const;
    // A broken mesh is reported once, not every frame.
    mutable bool reported_ = false;
};

}  // namespace eng
