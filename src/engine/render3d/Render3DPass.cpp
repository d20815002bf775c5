// The 3D pass: world triangles to lit, sorted screen triangles in one draw batch.
#include "engine/render3d/Render3DPass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render3d/DirectionalLight3D.h"
#include "engine/render3d/MeshRenderer3D.h"

namespace eng {
namespace {

// Triangles reach the draw list without a depth value, so their order alone carries depth. Build
// clears the last statistics and triangles, has Collect cull, light and project each visible
// renderer into one list, then sorts that list across all meshes and writes it as a single batch.
float Determinant3(const Mat4& m) {
    const float* a = m.m;
    return a[0] * (a[5] * a[10] - a[9] * a[6]) - a[4] * (a[1] * a[10] - a[9] * a[2]) +
           a[8] * (a[1] * a[6] - a[5] * a[2]);
}

bool AllBelow(float a, float b, float c, float limit) { return a < limit && b < limit && c < limit; }
bool AllAbove(float a, float b, float c, float limit) { return a > limit && b > limit && c > limit; }

}  // namespace

Vec3 View3D::Project(Vec3 p) const {
    // The focal length in pixels puts the edge of the opening angle on the screen's edge. At
    // height 1080 and 90 degrees it is 540, so a point with y equal to z lands at 540 + 540 =
    // 1080. Depth must not be zero here.
    const float focal = 0.5f * static_cast<float>(height) / std::tan(0.5f * fieldOfView * kDeg2Rad);
    return {0.5f * width + p.x / p.z * focal, 0.5f * height + p.y / p.z * focal, p.z};
}

void Render3DPass::Collect(const View3D& view, const MeshRenderer3D& r, const DirectionalLight3D* light) {
    const Mesh3D& mesh = *r.mesh;
    const Mat4 toWorld = r.transform().localToWorldMatrix();
    // A mirroring scale turns the winding over; the normal must follow.
    const float facing = Determinant3(toWorld) < 0 ? -1.0f : 1.0f;
    const int vertexCount = static_cast<int>(mesh.vertices.size());
    const Color lightColor = light ? light->color : Color::White();
    const bool translucent = r.translucent();
    stats_.triangles += mesh.triangleCount();
    const auto& tri = mesh.triangles;
    // Triangles with an index out of range are skipped, not read; they still count in
    // stats_.triangles.
    auto valid = [&](size_t t) {
        return tri[t] >= 0 && tri[t + 1] >= 0 && tri[t + 2] >= 0 && tri[t] < vertexCount && tri[t + 1] < vertexCount &&
               tri[t + 2] < vertexCount;
    };
    // Two triangles (p, q, r), (p, r, s) in a row are one quad, as Mesh3D::AddQuad makes
    // them: both sort by the quad's centre, so no piece is drawn between a face's halves.
    auto pairs = [&](size_t t, size_t u) {
        return u + 2 < tri.size() && valid(t) && valid(u) && tri[u] == tri[t] && tri[u + 1] == tri[t + 2];
    };
    Vec3 quadCentre;
    bool withNext = false, withPrevious = false;
    for (size_t t = 0; t + 2 < tri.size(); t += 3) {
        withPrevious = withNext;
        // A triangle that closes a pair cannot open another. In a fan 0 1 2, 0 2 3, 0 3 4 the
        // first two pair up and the third sorts by its own centre.
        withNext = !withPrevious && pairs(t, t + 3);
        if (!valid(t)) continue;
        const int ia = tri[t], ib = tri[t + 1], ic = tri[t + 2];
        // Index t + 5 is the quad's fourth corner. The centre is worked out before any culling, so
        // the second half finds it even when the first half is dropped.
        if (withNext)
            quadCentre = toWorld.MultiplyPoint(
                (mesh.vertices[ia] + mesh.vertices[ib] + mesh.vertices[ic] + mesh.vertices[tri[t + 5]]) * 0.25f);
        const bool inQuad = withNext || withPrevious;
        const Vec3 a = toWorld.MultiplyPoint(mesh.vertices[ia]);
        const Vec3 b = toWorld.MultiplyPoint(mesh.vertices[ib]);
        const Vec3 c = toWorld.MultiplyPoint(mesh.vertices[ic]);
        const Vec3 normal = Vec3::Cross(b - a, c - a) * facing;
        // Zero means edge-on or without area, so the normal has a length by the time it is
        // normalized for shading.
        if (Vec3::Dot(normal, view.eye - a) <= 0) {
            ++stats_.backFacing;
            continue;
        }
        const Vec3 ca = view.worldToCamera.MultiplyPoint(a);
        const Vec3 cb = view.worldToCamera.MultiplyPoint(b);
        const Vec3 cc = view.worldToCamera.MultiplyPoint(c);
        // One near corner drops the whole triangle, as nothing is cut at the plane. This has to
        // precede Project, which divides by depth.
        if (ca.z < view.nearClip || cb.z < view.nearClip || cc.z < view.nearClip) {
            ++stats_.nearClipped;
            continue;
        }
        const Vec3 pa = view.Project(ca), pb = view.Project(cb), pc = view.Project(cc);
        const float w = static_cast<float>(view.width), h = static_cast<float>(view.height);
        // All three corners must lie beyond the same edge; a triangle with corners off opposite
        // sides may still cross the screen.
        if (AllBelow(pa.x, pb.x, pc.x, 0) || AllAbove(pa.x, pb.x, pc.x, w) || AllBelow(pa.y, pb.y, pc.y, 0) ||
            AllAbove(pa.y, pb.y, pc.y, h)) {
            ++stats_.offScreen;
            continue;
        }
        const float shade = light ? light->Shade(normal.Normalized()) : 1.0f;
        Color lit{r.color.r * lightColor.r * shade, r.color.g * lightColor.g * shade,
                  r.color.b * lightColor.b * shade, r.color.a};
        // Sorting uses the straight distance to the eye, not view depth, so turning the camera on
        // the spot leaves the order unchanged.
        const Vec3 centre = inQuad ? quadCentre : (a + b + c) / 3.0f;
        triangles_.push_back({(centre - view.eye).Length(), {pa.xy(), pb.xy(), pc.xy()}, lit, translucent,
                              r.sequence()});
    }
}

void Render3DPass::Build(const View3D& view, const std::vector<MeshRenderer3D*>& renderers,
                         const DirectionalLight3D* light, DrawList& list) {
    stats_ = {};
    triangles_.clear();
    for (const MeshRenderer3D* r : renderers) {
        if (!r->isVisible()) continue;
        ++stats_.renderers;
        Collect(view, *r, light);
    }
    // At equal distance opaque goes first, so that translucent faces blend over it, then the
    // earlier attached renderer. The stable sort keeps mesh order for the two halves of a quad.
    std::stable_sort(triangles_.begin(), triangles_.end(), [](const Triangle& x, const Triangle& y) {
        if (x.distance != y.distance) return x.distance > y.distance;
        if (x.translucent != y.translucent) return !x.translucent;
        return x.sequence < y.sequence;
    });
    stats_.drawn = static_cast<int>(triangles_.size());
    if (triangles_.empty()) return;

    const int count = 3 * stats_.drawn;
    // Every triangle owns its three vertices, so the indices just count up; the buffer only grows,
    // and smaller frames use its front part.
    if (static_cast<int>(indices_.size()) < count) {
        const int from = static_cast<int>(indices_.size());
        indices_.resize(count);
        for (int i = from; i < count; ++i) indices_[i] = i;
    }
    RenderVertex* out = list.AddGeometry(nullptr, BlendMode::Alpha, count, indices_.data(), count);
    for (const Triangle& t : triangles_) {
        if (t.translucent) ++stats_.translucentDrawn;
        const std::uint8_t cr = DrawList::ToByte(t.color.r), cg = DrawList::ToByte(t.color.g),
                           cb = DrawList::ToByte(t.color.b), ca = DrawList::ToByte(t.color.a);
        for (const Vec2& s : t.screen) {
            const Vec2 f = view.screenToFrame.Apply(s);
            *out++ = RenderVertex{f.x, f.y, cr, cg, cb, ca, 0, 0};
        }
    }
}

}  // namespace eng
