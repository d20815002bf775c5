// Sprite quads in world space, mapped to the frame.
#include "engine/render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"

namespace eng {

// Turns a sprite into one textured quad: a pivot-relative rectangle in local units, carried
// through the object's transform and the view. The bounds query and the drawing start from the
// same local rectangle, so they agree on what is covered.
Bounds2D SpriteRenderer::LocalBounds() const {
    Bounds2D b;
    if (!sprite) return b;
    Vec2 size = sprite->size();
    // A 2 x 1 sprite with pivot (0.5, 0.5) starts at (-1, -0.5) and ends at (1, 0.5).
    Vec2 min{-sprite->pivot.x * size.x, -sprite->pivot.y * size.y};
    b.Encapsulate(min);
    b.Encapsulate(min + size);
    return b;
}

bool SpriteRenderer::WorldBounds(RenderContext&, Bounds2D& out) const {
    if (!sprite || color.a <= 0) return false;
    out = TransformBounds(LocalBounds());
    return !out.empty;
}

void SpriteRenderer::Draw(RenderContext& ctx) const {
    if (!sprite) return;
    Bounds2D b = LocalBounds();
    Affine2D m = ctx.view * Affine2D::FromMat4(transform().localToWorldMatrix());
    const Vec2 corners[4] = {m.Apply(b.min), m.Apply({b.max.x, b.min.y}), m.Apply(b.max), m.Apply({b.min.x, b.max.y})};
    Vec2 tl = sprite->uvTopLeft(), br = sprite->uvBottomRight();
    // Flipping swaps texture coordinates, not corners, so the quad and its bounds stay put.
    if (flipX) std::swap(tl.x, br.x);
    if (flipY) std::swap(tl.y, br.y);
    ctx.list->AddQuad(sprite->texture.get(), blend, corners, tl, br, color);
}

bool SpriteRenderer::SetAnimatedFrame(int index) {
    // An index out of range leaves the current sprite showing.
    if (index < 0 || index >= static_cast<int>(frames.size())) return false;
    sprite = frames[index];
    return true;
}

void SpriteRenderer::Dump(nlohmann::json& out) const {
    Renderer::Dump(out);
    out["sprite"] = sprite ? nlohmann::json(sprite->name) : nlohmann::json(nullptr);
    out["color"] = {color.r, color.g, color.b, color.a};
}

}  // namespace eng
