// The darkness of a scene: put one on any object (the camera's) to light the world by lights.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// While one is active and enabled, the world is drawn, then multiplied by the light map
// built from the darkness and every active Light2D. Without one the world is fully lit
// (the menu).
class Lighting2D : public Component {
    TW_COMPONENT(Lighting2D)
public:
    // 0 leaves the unlit world as drawn; 1 leaves it black outside the lights.
    float darkness = 0.9f;
    // The colour of what little light remains; a cold blue suits stone.
    Color ambientColor = Color::White();
    // This sorting layer and the ones above it are drawn after the light map, unlit:
    // hint bubbles and floating texts stay readable in the dark.
    std::string unlitFromLayer = "Foreground";

    void Dump(nlohmann::json& out) const override;

    // The first active and enabled one in the scene, or nothing.
    static Lighting2D* Current();

protected:
    void OnAttached() override;
    void OnDetached() override;
};

}  // namespace eng
