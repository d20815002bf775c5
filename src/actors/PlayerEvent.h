// Sits on the player object and passes its trigger contacts to the player controller.
#pragma once

#include "engine/core/Behaviour.h"

class Control2D;

class PlayerEvent : public eng::Behaviour {
    TW_COMPONENT(PlayerEvent)
public:
    // The controller on the main camera, found at creation.
    eng::Handle<Control2D> scr;

    void Awake() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;
};
