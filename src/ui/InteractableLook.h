// Dims a button while it takes no taps, so a spent send button does not look ready.
#pragma once

#include "engine/core/Behaviour.h"

class InteractableLook : public eng::Behaviour {
    TW_COMPONENT(InteractableLook)
public:
    static constexpr float kDimmed = 0.45f;
    void Update() override;
};
