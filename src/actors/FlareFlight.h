// A fired light flare: slides off along its own +x axis, burns with a wide light, dies down.
#pragma once

#include "engine/core/Behaviour.h"

namespace eng {
class Light2D;
class ParticleSystem;
}  // namespace eng

// Sits on the flare template. The flare is a small body that bounces off walls and slows
// by its drag, so it comes to rest a few cells ahead and lights that stretch of the maze.
class FlareFlight : public eng::Behaviour {
    TW_COMPONENT(FlareFlight)
public:
    float launchSpeed = 6.0f;  // units per second along +x when fired
    float burnTime = 7.0f;     // seconds at full light
    float fadeTime = 1.5f;     // seconds the light takes to die
    float age = 0;             // seconds since firing

    void Start() override;
    void Update() override;
    void Dump(nlohmann::json& out) const override;

private:
    float fullRadius_ = 0;
    float fullIntensity_ = 0;
};
