// A UI rectangle: anchors in its parent, pivot, size and anchored position, in canvas units.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/UIPlacement.h"

namespace eng {

class GameObject;
class UICanvas;

// The rectangle is laid out inside its parent's rectangle (or the canvas): the anchors
// are fractions of the parent's box, `sizeDelta` is how much larger than the anchor box
// the rectangle is, and `anchoredPosition` is where its pivot lies from the anchor
// reference point. The object's transform contributes its local scale (about the
// pivot); its position and rotation are not used inside a canvas.
class UIRect : public Component {
    TW_COMPONENT(UIRect)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition;

    // Anchors both corners at one point of the parent, with a fixed size.
    void Anchor(Vec2 anchor, Vec2 size, Vec2 position = {}, std::optional<Vec2> pivotAt = std::nullopt);
    // Stretches between two anchor points, inset by `insetMin` and `insetMax`.
    void Stretch(Vec2 anchorFrom = {0, 0}, Vec2 anchorTo = {1, 1}, Vec2 insetMin = {}, Vec2 insetMax = {});

    // The canvas this rectangle belongs to, or nullptr outside one.
    UICanvas* canvas() const;
    // Its frame on the canvas; nothing outside a canvas.
    std::optional<UIPlacement> placement() const;
    // Its own width and height in its local units (before any scale).
    Vec2 rectSize() const;
    // Its box in canvas units and in screen pixels (bottom-left origin); empty outside
    // a canvas.
    UIBox CanvasBox() const;
    UIBox ScreenBox() const;
    // Sets the width (axis 0) or height (axis 1) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The frame of any object inside a canvas: a canvas object is the canvas, an object
    // with a rectangle is laid out in its parent, one without takes its parent's frame.
    static std::optional<UIPlacement> PlacementOf(const GameObject& object);

    void Dump(nlohmann::json& out) const override;
};

}  // namespace eng
