// The dump entry of a label outline.
#include "engine/ui/UIOutline.h"

#include <nlohmann/json.hpp>

namespace eng {

void UIOutline::Dump(nlohmann::json& out) const {
    out["effectColor"] = {effectColor.r, effectColor.g, effectColor.b, effectColor.a};
}

}  // namespace eng
