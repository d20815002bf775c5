// Mesh vertices through the object's transform and the view, tinted by the material.
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"

namespace eng {

const MeshSummary* MeshRenderer::DrawableMesh(const Mesh*& mesh) const {
    const MeshFilter* f = gameObject().GetComponent<MeshFilter>();
    mesh = f ? f->sharedMesh.get() : nullptr;
    if (!mesh || mesh->triangles.empty()) return nullptr;
    // The mesh keeps its check until its lists change: game code may change them at any
    // time, and a whole maze is too big to check every frame.
    const MeshSummary& s = mesh->summary();
    if (s.valid) {
        reported_ = false;
        return &s;
    }
    if (!reported_) Log::Error("not drawing " + gameObject().name + ": " + s.error);
    reported_ = true;
    return nullptr;
}

bool MeshRenderer::WorldBounds(RenderContext&, Bounds2D& out) const {
    const Mesh* m = nullptr;
    const MeshSummary* s = DrawableMesh(m);
    if (!s) return false;
    out = TransformBounds(s->bounds);
    return !out.empty;
}

void MeshRenderer::Draw(RenderContext& ctx) const {
    const Mesh* m = nullptr;
    const MeshSummary* s = DrawableMesh(m);
    if (!s) return;
    const Affine2D model = Affine2D::FromMat4(transform().localToWorldMatrix());
    // The frame's rectangle in mesh space, boxed: spans that miss the box miss the frame.
    Bounds2D seen;
    Affine2D toLocal;
    const bool cull = !ctx.visible.empty && s->spans.size() > 1 && model.Invert(toLocal);
    if (cull) {
        const Bounds2D& v = ctx.visible;
        for (Vec2 p : {v.min, v.max, Vec2{v.min.x, v.max.y}, Vec2{v.max.x, v.min.y}}) seen.Encapsulate(toLocal.Apply(p));
        // A rounding error must not drop a span that touches the edge.
        const Vec2 pad = (seen.max - seen.min) * 0.001f;
        seen.min = seen.min - pad;
        seen.max = seen.max + pad;
    }
    const Affine2D xf = ctx.view * model;
    Baked(*m, *s, sharedMaterial ? sharedMaterial->color : Color::White());
    // Neighbouring spans on screen go out as one piece, in the mesh's own order.
    const auto& spans = s->spans;
    for (size_t i = 0; i < spans.size();) {
        if (cull && !spans[i].bounds.Overlaps(seen)) {
            ++i;
            continue;
        }
        int firstVertex = spans[i].firstVertex, lastVertex = spans[i].lastVertex;
        const int firstIndex = spans[i].firstIndex;
        int indexCount = 0;
        for (; i < spans.size() && (!cull || spans[i].bounds.Overlaps(seen)); ++i) {
            firstVertex = std::min(firstVertex, spans[i].firstVertex);
            lastVertex = std::max(lastVertex, spans[i].lastVertex);
            indexCount += spans[i].indexCount;
        }
        DrawRange(ctx, *m, xf, firstVertex, lastVertex + 1, firstIndex, indexCount);
    }
}

const std::vector<RenderVertex>& MeshRenderer::Baked(const Mesh& m, const MeshSummary& s, Color tint) const {
    auto& baked = baked_.vertices;
    if (baked_.serial == s.serial && baked_.tint == tint && baked.size() == m.vertices.size()) return baked;
    baked.resize(m.vertices.size());
    const bool hasUv = !m.uv.empty(), hasColor = !m.colors.empty();
    for (size_t i = 0; i < baked.size(); ++i) {
        const Color c = hasColor ? m.colors[i] * tint : tint;
        const Vec2 uv = hasUv ? m.uv[i] : Vec2{};
        // Mesh coordinates run up from the bottom-left; the device's run down.
        baked[i] = {0, 0, DrawList::ToByte(c.r), DrawList::ToByte(c.g), DrawList::ToByte(c.b), DrawList::ToByte(c.a),
                     uv.x, 1.0f - uv.y};
    }
    baked_.serial = s.serial;
    baked_.tint = tint;
    return baked;
}

void MeshRenderer::DrawRange(RenderContext& ctx, const Mesh& m, const Affine2D& xf, int firstVertex, int endVertex,
                             int firstIndex, int indexCount) const {
    const Material* mat = sharedMaterial.get();
    const Texture* tex = mat ? mat->texture.get() : nullptr;
    RenderVertex* v = ctx.list->AddGeometry(tex, mat ? mat->blend : BlendMode::Alpha, endVertex - firstVertex,
                                            m.triangles.data() + firstIndex, indexCount, firstVertex);
    if (!v) return;
    const RenderVertex* baked = baked_.vertices.data();
    for (int i = firstVertex; i < endVertex; ++i, ++v) {
        const Vec2 p = xf.Apply(m.vertices[i].xy());
        *v = baked[i];
        v->x = p.x;
        v->y = p.y;
    }
}

void MeshRenderer::Dump(nlohmann::json& out) const {
    Renderer::Dump(out);
    out["material"] = sharedMaterial ? nlohmann::json(sharedMaterial->name) : nlohmann::json(nullptr);
}

}  // namespace eng
