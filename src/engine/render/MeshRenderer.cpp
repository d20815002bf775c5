// Mesh vertices through the object's transform and the view, tinted by the material.
#include "engine/render/MeshRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"

namespace eng {

const Mesh* MeshRenderer::DrawableMesh() const {
    const MeshFilter* f = gameObject().GetComponent<MeshFilter>();
    const Mesh* m = f ? f->sharedMesh.get() : nullptr;
    if (!m || m->triangles.empty()) return nullptr;
    // Checked every frame (a few microseconds for a whole maze): meshes are plain data
    // that game code may change at any time.
    std::string error;
    if (m->Validate(error)) {
        reported_ = false;
        return m;
    }
    if (!reported_) Log::Error("not drawing " + gameObject().name + ": " + error);
    reported_ = true;
    return nullptr;
}

bool MeshRenderer::WorldBounds(RenderContext&, Bounds2D& out) const {
    const Mesh* m = DrawableMesh();
    if (!m) return false;
    out = TransformBounds(m->bounds());
    return !out.empty;
}

void MeshRenderer::Draw(RenderContext& ctx) const {
    const Mesh* m = DrawableMesh();
    if (!m) return;
    const Material* mat = sharedMaterial.get();
    const Color tint = mat ? mat->color : Color::White();
    const Texture* tex = mat ? mat->texture.get() : nullptr;
    RenderVertex* v = ctx.list->AddGeometry(tex, mat ? mat->blend : BlendMode::Alpha, m->vertexCount(),
                                            m->triangles.data(), static_cast<int>(m->triangles.size()));
    if (!v) return;
    const Affine2D xf = ctx.view * Affine2D::FromMat4(transform().localToWorldMatrix());
    const bool hasUv = !m->uv.empty(), hasColor = !m->colors.empty();
    for (int i = 0; i < m->vertexCount(); ++i) {
        Vec2 p = xf.Apply(m->vertices[i].xy());
        Color c = hasColor ? m->colors[i] * tint : tint;
        Vec2 uv = hasUv ? m->uv[i] : Vec2{};
        // Mesh coordinates run up from the bottom-left; the device's run down.
        v[i] = {p.x, p.y, DrawList::ToByte(c.r), DrawList::ToByte(c.g), DrawList::ToByte(c.b),
                DrawList::ToByte(c.a), uv.x, 1.0f - uv.y};
    }
}

void MeshRenderer::Dump(nlohmann::json& out) const {
    Renderer::Dump(out);
    out["material"] = sharedMaterial ? nlohmann::json(sharedMaterial->name) : nlohmann::json(nullptr);
}

}  // namespace eng
