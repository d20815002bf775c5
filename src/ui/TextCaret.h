// A blinking caret beside the name label: 0.4 s shown, 0.4 s hidden, on the game clock.
#pragma once

#include "engine/core/Behaviour.h"

class TextCaret : public eng::Behaviour {
    TW_COMPONENT(TextCaret)
public:
    static constexpr float kOpacity = 0.6f;
    void Update() override;
};
