// Base of the UI elements that draw: a colour with alpha and whether pointer hits land on it.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/render/AnimatedVisual.h"
#include "engine/ui/UIDrawList.h"

namespace eng {

// Where and how an element draws this frame.
struct UIEmitContext {
    UIPlacement placement;      // canvas units
    float canvasScale = 1;      // screen pixels per canvas unit
    float alpha = 1;            // product of the groups above
    std::optional<UIBox> clip;  // screen pixels
};

class UIGraphic : public Component, public AnimatedVisual {
public:
    Color color = Color::White();
    // False lets pointer events pass through this element.
    bool raycastTarget = true;

    // Appends this element's drawing steps.
    virtual void Emit(UIDrawList& out, const UIEmitContext& ctx) const = 0;

    Color animatedColor() const override { return color; }
    void SetAnimatedColor(Color c) override { color = c; }

    void Dump(nlohmann::json& out) const override;

protected:
    UIGraphic() = default;
    UIGraphic(const UIGraphic&) = default;
    // The colour with the group opacity applied.
    Color Faded(float groupAlpha) const { return {color.r, color.g, color.b, color.a * groupAlpha}; }
};

}  // namespace eng
