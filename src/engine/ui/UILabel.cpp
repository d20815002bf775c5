// Measuring and drawing a UI label.
#include "engine/ui/UILabel.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/UIOutline.h"
#include "engine/ui/UITextMetrics.h"

namespace eng {

// Measures a label's text and turns it into one text draw command. Both measurements split only at
// '\n', ignore `wrap` and stay in unscaled local units. Emit applies the canvas and placement
// scales and passes `wrap` on in the command for the drawing side to act on.
float UILabel::preferredWidth() const {
    float widest = 0;
    size_t start = 0;
    // `<=` gives a text ending in '\n' one last pass with start at size(); it measures an empty
    // line, and start = size() + 1 then ends the loop.
    while (start <= text_.size()) {
        size_t end = text_.find('\n', start);
        if (end == std::string::npos) end = text_.size();
        widest = std::max(widest, UITextMetrics::Get().LineWidth(std::string_view(text_).substr(start, end - start), face,
                                                                  fontSize));
        start = end + 1;
    }
    return widest;
}

float UILabel::preferredHeight() const {
    if (text_.empty()) return 0;
    // One newline at size 28 gives 2 * 28 * 1.2 = 67.2; a trailing newline counts as a further
    // line.
    float lines = 1 + static_cast<float>(std::count(text_.begin(), text_.end(), '\n'));
    return lines * fontSize * kLineSpacing;
}

void UILabel::Emit(UIDrawList& out, const UIEmitContext& ctx) const {
    if (text_.empty()) return;
    UIDrawCommand c;
    c.kind = UIDrawCommand::Kind::Text;
    c.box = ctx.placement.box().Scaled(ctx.canvasScale);
    c.color = Faded(ctx.alpha);
    c.clip = ctx.clip;
    c.text = text_;
    c.face = face;
    // A flipped placement has a negative scale.y, but a font size must stay positive.
    c.fontSize = fontSize * ctx.canvasScale * std::abs(ctx.placement.scale.y);
    c.align = alignment;
    c.wrap = wrap;
    if (const UIOutline* o = gameObject().GetComponent<UIOutline>(); o && o->enabled()) {
        c.outline = true;
        Color oc = o->effectColor;
        c.outlineColor = {oc.r, oc.g, oc.b, oc.a * ctx.alpha};
        c.outlineDistance = {o->effectDistance.x * ctx.canvasScale * ctx.placement.scale.x,
                             o->effectDistance.y * ctx.canvasScale * ctx.placement.scale.y};
    }
    out.commands.push_back(std::move(c));
}

void UILabel::Dump(nlohmann::json& out) const {
    UIGraphic::Dump(out);
    out["text"] = text_;
}

}  // namespace eng
