// The switch of UI pointer input: while one is active, presses reach UI elements.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace eng {

// Switched with its object's active flag or its enabled flag; the menu turns it on only
// while an overlay screen is up. The UI system does the dispatching.
class UIInputDispatcher : public Component {
    TW_COMPONENT(UIInputDispatcher)
public:
    // The first active dispatcher, or nullptr when pointer events go to no UI element.
    static UIInputDispatcher* Current();

    void Dump(nlohmann::json& out) const override;

protected:
    void OnAttached() override;
    void OnDetached() override;
};

}  // namespace eng
