// Destroys its object once a delay has run out (sparks, flares and other brief effects).
#pragma once

#include "engine/core/Behaviour.h"

class KillMe : public eng::Behaviour {
    TW_COMPONENT(KillMe)
public:
    // Seconds of life left; the template sets it.
    float delay = 0;

    void Update() override;
    void Dump(nlohmann::json& out) const override;
};
