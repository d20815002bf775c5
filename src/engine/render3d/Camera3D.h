// The perspective camera of the 3D path: draws every 3D mesh renderer it sees, each frame.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render3d/Render3DPass.h"

namespace eng {

class RenderSystem;

// Looks along its object's forward axis (+z turned by its rotation), y up, x right. It
// draws after the 2D world and before the UI, through the running render system's
// device like every other pass, so it needs no window: the headless software frame
// shows it too. The camera's own scale is ignored.
class Camera3D : public Component, public RenderOverlay {
    TW_COMPONENT(Camera3D)
public:
    Camera3D() = default;
    Camera3D(const Camera3D& o) : Component(o), fieldOfView(o.fieldOfView), nearClip(o.nearClip),
        backgroundColor(o.backgroundColor) {}

    // Vertical opening angle, in degrees.
    float fieldOfView = 50.0f;
    // Triangles with a corner nearer than this (world units) are left out.
    float nearClip = 0.1f;
    // Fills the frame before the meshes; alpha 0 keeps what the 2D world drew.
    Color backgroundColor = Color::FromBytes(22, 24, 30);

    // Draws before the UI (UISystem's overlay order is 100).
    static constexpr int kOverlayOrder = 50;

    // A world point to screen pixels (origin bottom-left, y up) for a w x h screen; z is
    // the depth along the view axis, negative or small when behind the camera.
    Vec3 WorldToScreenPoint(Vec3 world, int w, int h) const;

    // What this camera sees on a w x h screen whose pixels map to the frame so.
    View3D ViewFor(int w, int h, const Affine2D& screenToFrame) const;

    void DrawOverlay(RenderContext& ctx, int width, int height) override;
    const Render3DPass::Stats& lastFrame() const { return pass_.stats(); }
    const Render3DPass& pass() const { return pass_; }

    void Dump(nlohmann::json& out) const override;

protected:
    void OnAttached() override;
    void OnDetached() override;

private:
    Render3DPass pass_;
    RenderSystem* registeredWith_ = nullptr;
};

}  // namespace eng
