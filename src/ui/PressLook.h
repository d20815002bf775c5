// A press that shows: while a pointer is down on the button its plate darkens.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class UIButton;
class UIImage;
}

class PressLook : public eng::Behaviour {
    TW_COMPONENT(PressLook)
public:
    eng::Handle<eng::UIImage> plate;
    // The plate's tint while pressed.
    static constexpr eng::Color kPressed{0.62f, 0.62f, 0.62f, 1};

    // Follows the presses of `button` (the scene calls it as it builds the button).
    void Attach(eng::UIButton& button);
    void Press(bool down);
    bool pressed() const { return pressed_; }

    void RemapReferences(const eng::CloneMap& map) override { map.Fix(plate); }
    void Dump(nlohmann::json& out) const override;

private:
    bool pressed_ = false;
    eng::Color normal_{1, 1, 1, 1};
};
