// A light from far away: shades each 3D face by how squarely its normal faces the light.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// The light travels along the object's forward axis (+z turned by its rotation). A face
// gets ambient + intensity * max(0, normal . towards-light), times the light's colour.
// The first enabled light lights the scene; without one every face shows its colour.
class DirectionalLight3D : public Component {
    TW_COMPONENT(DirectionalLight3D)
public:
    Color color = Color::White();
    float intensity = 0.75f;
    // What a face turned away from the light still gets, so the unlit side reads.
    float ambient = 0.3f;

    // The direction the light travels, in world space, unit length.
    Vec3 direction() const;
    // The brightness factor of a face with unit world normal `normal`.
    float Shade(Vec3 normal) const;

    static const DirectionalLight3D* Current();

    void Dump(nlohmann::json& out) const override;

protected:
    void OnAttached() override;
    void OnDetached() override;
};

}  // namespace eng
