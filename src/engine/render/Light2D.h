// A light in the dark maze: a torch, a flare, the player's own light.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/LightMap.h"

namespace eng {

class Light2D : public Component {
    TW_COMPONENT(Light2D)
public:
    float radius = 3.0f;        // world units (maze cells) where the light ends
    Color color = Color::White();
    float intensity = 1.0f;     // brightness at the centre; above 1 keeps the core white
    // How far the brightness dips when flickering, 0..1: 0 is steady, 0.3 a torch.
    float flicker = 0.0f;
    float flickerSpeed = 8.0f;  // dips per second, about; a flame wavers 5 to 10 times a second

    // The light at game time `time`, flicker included; the same time gives the same
    // answer, and copies of one template flicker out of step.
    LightSample SampleAt(float time) const;

    void Dump(nlohmann::json& out) const override;

    // Lights in the scene, in the order they joined it.
    static const std::vector<Light2D*>& All();

protected:
    void OnAttached() override;
    void OnDetached() override;

private:
    std::uint32_t phase_ = 0;  // per light, so that torches do not flicker in step
};

}  // namespace eng
