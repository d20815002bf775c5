// The 3D camera: its projection, its place among the frame's passes, and its dump.
#include "engine/render3d/Camera3D.h"

#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render3d/DirectionalLight3D.h"
#include "engine/render3d/MeshRenderer3D.h"

namespace eng {
namespace {

// The camera's pose without its scale, so that scaling the camera object cannot zoom.
Mat4 WorldToCamera(const Transform& t) { return Mat4::TRS(t.position(), t.rotation(), Vec3::One()).InverseAffine(); }

}  // namespace

View3D Camera3D::ViewFor(int w, int h, const Affine2D& screenToFrame) const {
    View3D view;
    view.worldToCamera = WorldToCamera(transform());
    view.eye = transform().position();
    view.fieldOfView = fieldOfView;
    view.nearClip = nearClip;
    view.width = w;
    view.height = h;
    view.screenToFrame = screenToFrame;
    return view;
}

Vec3 Camera3D::WorldToScreenPoint(Vec3 world, int w, int h) const {
    const View3D view = ViewFor(w, h, {});
    return view.Project(view.worldToCamera.MultiplyPoint(world));
}

void Camera3D::DrawOverlay(RenderContext& ctx, int width, int height) {
    if (!isActiveAndEnabled() || !ctx.list) return;
    if (backgroundColor.a > 0) {
        const Vec2 corners[4] = {ctx.view.Apply({0, 0}), ctx.view.Apply({static_cast<float>(width), 0}),
                                 ctx.view.Apply({static_cast<float>(width), static_cast<float>(height)}),
                                 ctx.view.Apply({0, static_cast<float>(height)})};
        ctx.list->AddQuad(nullptr, BlendMode::Alpha, corners, {0, 0}, {1, 1}, backgroundColor);
    }
    pass_.Build(ViewFor(width, height, ctx.view), MeshRenderer3D::All(), DirectionalLight3D::Current(), *ctx.list);
}

void Camera3D::OnAttached() {
    registeredWith_ = RenderSystem::active();
    if (registeredWith_) registeredWith_->AddOverlay(this, kOverlayOrder);
}

void Camera3D::OnDetached() {
    // The render system may have gone first at shutdown; then there is nothing to undo.
    if (registeredWith_ && registeredWith_ == RenderSystem::active()) registeredWith_->RemoveOverlay(this);
    registeredWith_ = nullptr;
}

void Camera3D::Dump(nlohmann::json& out) const {
    out["fieldOfView"] = fieldOfView;
    const auto& s = pass_.stats();
    out["trianglesDrawn"] = s.drawn;
    out["backFacing"] = s.backFacing;
}

}  // namespace eng
