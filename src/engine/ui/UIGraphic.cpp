// The dump entry shared by the drawing UI elements.
#include "engine/ui/UIGraphic.h"

#include <nlohmann/json.hpp>

namespace eng {

void UIGraphic::Dump(nlohmann::json& out) const {
    out["color"] = {color.r, color.g, color.b, color.a};
    out["raycastTarget"] = raycastTarget;
}

}  // namespace eng
