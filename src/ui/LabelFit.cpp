// LabelFit: shrinks the font of a label whose text overruns its rectangle.
#include "ui/LabelFit.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UITextLayout.h"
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
    if (label->text() != fitted_ || rect->rectSize().x != fittedWidth_ || rect->rectSize().y != fittedHeight_ ||
        metrics != metrics_)
        Fit();
}

float LabelFit::Overrun(float width, float height) const {
    const auto* label = gameObject().GetComponent<eng::UILabel>();
    if (!lines) return std::max(1.0f, label->preferredWidth() / width);
    const std::string wrapped = eng::UITextLayout::Wrap(label->text(), label->face, label->fontSize, width);
    const auto count = 1 + std::count(wrapped.begin(), wrapped.end(), '\n');
    const float tall = static_cast<float>(count) * label->fontSize * eng::UILabel::kLineSpacing;
    return std::max(1.0f, tall / height);
}

void LabelFit::Fit() {
    auto* label = gameObject().GetComponent<eng::UILabel>();
    auto* rect = gameObject().GetComponent<eng::UIRect>();
    if (!label || !rect) return;
    if (baseSize <= 0) baseSize = label->fontSize;
    fitted_ = label->text();
    metrics_ = &eng::UITextMetrics::Get();
    fittedWidth_ = rect->rectSize().x;
    fittedHeight_ = rect->rectSize().y;
    const float room = fittedWidth_ - 2 * margin;
    label->fontSize = baseSize;
    if (room <= 0 || fitted_.empty()) return;
    // Widths follow the size almost in proportion; a second step absorbs the rounding
    // (and, for wrapped lines, a word that moves to another line).
    for (int step = 0; step < 3; ++step) {
        const float over = Overrun(room, fittedHeight_);
        if (over <= 1.0f) break;
        label->fontSize = std::max(baseSize * kSmallest, label->fontSize / over * 0.98f);
    }
}

void LabelFit::Dump(nlohmann::json& out) const {
    out["margin"] = margin;
    out["lines"] = lines;
    out["baseSize"] = baseSize;
}
