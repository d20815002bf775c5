// Group opacity for a UI rectangle and everything below it, with input switches.
#pragma once

#include "engine/core/Component.h"

namespace eng {

class GameObject;

// The effective opacity of a UI element is the product of the alphas of every group on
// it and above it; an element is interactable, and takes pointer hits, only when every
// such group allows it.
class UICanvasGroup : public Component {
    TW_COMPONENT(UICanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    // False lets pointer events pass through the group's elements to what lies below.
    bool blocksRaycasts = true;

    // The combined switches of the enabled groups on `object` and its ancestors.
    static float AlphaOf(const GameObject& object);
    static bool InteractableOf(const GameObject& object);
    static bool BlocksRaycastsOf(const GameObject& object);

    void Dump(nlohmann::json& out) const override;
};

}  // namespace eng
