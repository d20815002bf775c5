// LabelFit: shrinks the font of a label whose text is wider than its rectangle.
#include "ui/LabelFit.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UITextMetrics.h"

namespace {
// Never smaller than this share of the label's size: past it the text is cut instead.
constexpr float kSmallest = 0.5f;
}  // namespace

void LabelFit::Update() {
    auto* label = gameObject().GetComponent<eng::UILabel>();
    auto* rect = gameObject().GetComponent<eng::UIRect>();
    if (!label || !rect) return;
    // The font back end may answer only from a later frame than the first fit.
    const void* metrics = &eng::UITextMetrics::Get();
    if (label->text() != fitted_ || rect->rectSize().x != fittedWidth_ || metrics != metrics_) Fit();
}

void LabelFit::Fit() {
    auto* label = gameObject().GetComponent<eng::UILabel>();
    auto* rect = gameObject().GetComponent<eng::UIRect>();
    if (!label || !rect) return;
    if (baseSize <= 0) baseSize = label->fontSize;
    fitted_ = label->text();
    metrics_ = &eng::UITextMetrics::Get();
    fittedWidth_ = rect->rectSize().x;
    const float room = fittedWidth_ - 2 * margin;
    label->fontSize = baseSize;
    // Widths follow the size almost in proportion; a second step absorbs the rounding.
    for (int step = 0; step < 3 && room > 0; ++step) {
        const float width = label->preferredWidth();
        if (width <= room) break;
        label->fontSize = std::max(baseSize * kSmallest, label->fontSize * room / width * 0.98f);
    }
}

void LabelFit::Dump(nlohmann::json& out) const {
    out["margin"] = margin;
    out["baseSize"] = baseSize;
}
