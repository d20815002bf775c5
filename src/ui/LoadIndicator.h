// A busy indicator that turns in whole steps on the game clock.
#pragma once

#include "engine/core/Behaviour.h"

class LoadIndicator : public eng::Behaviour {
    TW_COMPONENT(LoadIndicator)
public:
    float angle = 45;  // degrees a step: one spoke of an eight-spoke wheel
    float speed = 10;  // steps a second: a full turn every 0.8 s
    // The menu's wheels turn on the real-time clock, as the menu animates while paused.
    bool realClock = false;

    void Update() override;
    void Dump(nlohmann::json& out) const override;
};
