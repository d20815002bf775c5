// A UI button: an interactable flag and click, pointer-down and pointer-up bindings.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UIPointerHandler.h"

namespace eng {

// The button takes presses on any hit element at or below its object (its image, its
// label). While it is not interactable, or a group above it says so, it still stops
// the press from reaching what lies beneath but calls none of its bindings.
class UIButton : public Component, public UIPointerHandler {
    TW_COMPONENT(UIButton)
public:
    bool interactable = true;
    UIEvent onClick;
    UIEvent onPointerDown;
    UIEvent onPointerUp;

    // Interactable itself, under interactable groups, and active.
    bool IsInteractable() const;
    int clickCount() const { return clicks_; }

    bool AcceptsPointer() const override { return IsInteractable(); }
    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnPointerClick() override;

    void RemapReferences(const CloneMap& map) override;
    void Dump(nlohmann::json& out) const override;

private:
    int clicks_ = 0;
    bool pressed_ = false;  // a pointer-down reached the bindings
};

}  // namespace eng
