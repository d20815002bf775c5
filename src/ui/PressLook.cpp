// PressLook: darkens the plate between pointer down and up.
#include "ui/PressLook.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"

// Tints the plate from a button's pointer events through Press, which saves the plate's colour on
// the way down and puts it back on the way up.
void PressLook::Attach(eng::UIButton& button) {
    eng::Handle<PressLook> self = this;
    button.onPointerDown.AddListener([self] {
        if (self) self->Press(true);
    });
    button.onPointerUp.AddListener([self] {
        if (self) self->Press(false);
    });
}

void PressLook::Press(bool down) {
    // A repeated down must stop here, or the tint would be saved as normal_: a red of 1 would
    // become 0.62, then about 0.38.
    if (down == pressed_ || !plate) return;
    if (down) normal_ = plate->color;
    plate->color = down ? eng::Color{kPressed.r * normal_.r, kPressed.g * normal_.g, kPressed.b * normal_.b, normal_.a}
                        : normal_;
    pressed_ = down;
}

void PressLook::Dump(nlohmann::json& out) const { out["pressed"] = pressed_; }
