// An outline around the text of the label on the same object (a glow when light-coloured).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// Switched on and off with its enabled flag.
class UIOutline : public Component {
    TW_COMPONENT(UIOutline)
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};  // canvas units: one unit reads as a crisp edge at 720p

    void Dump(nlohmann::json& out) const override;
};

}  // namespace eng
