// The button's group fades with its interactable flag.
#include "ui/InteractableLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvasGroup.h"

void InteractableLook::Update() {
    auto* button = gameObject().GetComponent<eng::UIButton>();
    auto* group = gameObject().GetComponent<eng::UICanvasGroup>();
    if (button && group) group->alpha = button->interactable ? 1.0f : kDimmed;
}
