// Combining the groups above a UI element.
#include "engine/ui/UICanvasGroup.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"

namespace eng {
namespace {
// Climbs from an object through its transform parents and folds the settings of each enabled group
// into one value. The queries differ in the fold: a product for alpha, a logical and for the
// switches. Without an enabled group the starting values stand, 1 and true.
template <class Fn>
void ForEachGroup(const GameObject& object, Fn fn) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (UICanvasGroup* g : t->gameObject().GetComponents<UICanvasGroup>())
            if (g->enabled()) fn(*g);
}
}  // namespace

float UICanvasGroup::AlphaOf(const GameObject& object) {
    float a = 1;
    // Clamped per group, so an alpha of 3 counts as 1 and cannot offset a 0.5 elsewhere.
    ForEachGroup(object, [&](const UICanvasGroup& g) { a *= Clamp01(g.alpha); });
    return a;
}

bool UICanvasGroup::InteractableOf(const GameObject& object) {
    bool on = true;
    ForEachGroup(object, [&](const UICanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool UICanvasGroup::BlocksRaycastsOf(const GameObject& object) {
    bool on = true;
    ForEachGroup(object, [&](const UICanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

void UICanvasGroup::Dump(nlohmann::json& out) const {
    out["alpha"] = alpha;
    out["interactable"] = interactable;
    out["blocksRaycasts"] = blocksRaycasts;
}

}  // namespace eng
