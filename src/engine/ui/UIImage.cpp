// Drawing a UI image.
#include "engine/ui/UIImage.h"

#include <nlohmann/json.hpp>

namespace eng {

// Turns the image into one quad command, scaling its box from canvas units to screen pixels, while
// animation swaps the sprite that the next Emit picks up.
void UIImage::Emit(UIDrawList& out, const UIEmitContext& ctx) const {
    UIDrawCommand c;
    c.kind = UIDrawCommand::Kind::Quad;
    c.box = ctx.placement.box().Scaled(ctx.canvasScale);
    c.color = Faded(ctx.alpha);
    c.clip = ctx.clip;
    c.sprite = sprite;
    if (!sprite) c.texture = texture;
    out.commands.push_back(std::move(c));
}

bool UIImage::SetAnimatedFrame(int index) {
    // An index out of range leaves the sprite unchanged; three frames accept 0 to 2.
    if (index < 0 || index >= static_cast<int>(frames.size())) return false;
    sprite = frames[index];
    return true;
}

void UIImage::Dump(nlohmann::json& out) const {
    UIGraphic::Dump(out);
    out["sprite"] = sprite ? sprite->name : std::string();
}

}  // namespace eng
