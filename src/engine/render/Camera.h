// The orthographic camera: what part of the world the screen shows.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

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

    void Dump(nlohmann::json& out) const override;

protected:
    void OnAttached() override;
    void OnDetached() override;
};

}  // namespace eng
