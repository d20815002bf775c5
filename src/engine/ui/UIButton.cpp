// A button's reactions to presses.
#include "engine/ui/UIButton.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/UICanvasGroup.h"

namespace eng {

bool UIButton::IsInteractable() const {
    return interactable && isActiveAndEnabled() && UICanvasGroup::InteractableOf(gameObject());
}

void UIButton::OnPointerDown() {
    if (!IsInteractable()) return;
    pressed_ = true;
    onPointerDown.Invoke();
}

void UIButton::OnPointerUp() {
    // The release of a press that was let in is always told, so a held key stops.
    if (!pressed_) return;
    pressed_ = false;
    onPointerUp.Invoke();
}

void UIButton::OnPointerClick() {
    if (!IsInteractable()) return;
    ++clicks_;
    onClick.Invoke();
}

void UIButton::RemapReferences(const CloneMap& map) {
    onClick.RemapReferences(map);
    onPointerDown.RemapReferences(map);
    onPointerUp.RemapReferences(map);
}

void UIButton::Dump(nlohmann::json& out) const {
    out["interactable"] = interactable;
    out["clicks"] = clicks_;
}

}  // namespace eng
