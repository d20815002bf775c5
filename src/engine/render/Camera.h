// The orthographic camera: what part of the world the screen shows.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"

namespace eng {

class Camera : public Component {
    TW_COMPONENT(Camera)
public:
    // Half the height of the view, in world units.
    float orthographicSize = 5.0f;
    // Cameras draw in order of depth, lowest first.
    float depth = 0.0f;
    Color backgroundColor = Color::Black();

    // The main camera: the enabled camera on an object tagged "MainCamera", else the
    // first enabled camera.
    static Camera* main();
    static const std::vector<Camera*>& all();

    // Width over height of the screen.
    float aspect() const;
    float pixelWidth() const;
    float pixelHeight() const;
    // Screen points are pixels from the bottom-left corner, y up; z is the distance
    // along the view axis and passes through.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // World units per screen pixel.
    float UnitsPerPixel() const;

    // For a frame of w x h pixels, whose pixels count from the top-left corner with y
    // down as the drawing device has them: world (x, y) to frame pixels, and back. Only
    // the camera's turn about the depth axis matters; its scale does not zoom.
    Affine2D WorldToFrame(int w, int h) const;
    Affine2D FrameToWorld(int w, int h) const;
    // The world rectangle the screen shows (for a turned camera, the box around it).
    void ViewBounds(int w, int h, Vec2& min, Vec2& max) const;

    void Dump(nlohmann::json& out) const override;

protected:
    void OnAttached() override;
    void OnDetached() override;
};

}  // namespace eng
