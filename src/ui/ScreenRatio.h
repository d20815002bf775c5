// Shrinks and lowers the menu's root a little on 4:3 and narrower screens, so it fits.
#pragma once

#include "engine/core/Behaviour.h"

class ScreenRatio : public eng::Behaviour {
    TW_COMPONENT(ScreenRatio)
public:
    // Width over height at and below which the fit applies: 4:3 with a little slack.
    static constexpr float kNarrowRatio = 1.3343333f;

    void Awake() override;
    // The fit for a screen of `width` x `height` pixels; true when it applied.
    bool Apply(float width, float height);
};
