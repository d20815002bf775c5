// Anchored layout of UI rectangles, walked up to their canvas.
#include "engine/ui/UIRect.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/UICanvas.h"

namespace eng {

// Sets up anchored rectangles and finds where they lie by recursing up the parents to a canvas.
// PlacementOf is the core: the canvas supplies the first frame, and each object with a UIRect
// below it adds a Child frame. Results are not cached here, so a query walks the chain again and
// sees the current field values.
void UIRect::Anchor(Vec2 anchor, Vec2 size, Vec2 position, std::optional<Vec2> pivotAt) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    anchoredPosition = position;
    pivot = pivotAt.value_or(anchor);
}

// Reads the current `pivot`, so set that first; changing it afterwards can shift the rectangle off
// its insets.
void UIRect::Stretch(Vec2 anchorFrom, Vec2 anchorTo, Vec2 insetMin, Vec2 insetMax) {
    anchorMin = anchorFrom;
    anchorMax = anchorTo;
    // The box runs from the lower anchor + insetMin to the upper anchor - insetMax.
    sizeDelta = {-(insetMin.x + insetMax.x), -(insetMin.y + insetMax.y)};
    // Moves the pivot to match uneven insets: 10 and 30 with pivot 0.5 give 5 - 15 = -10, which
    // leaves gaps of exactly 10 and 30.
    anchoredPosition = {insetMin.x * (1 - pivot.x) - insetMax.x * pivot.x,
                        insetMin.y * (1 - pivot.y) - insetMax.y * pivot.y};
}

UICanvas* UIRect::canvas() const { return gameObject().GetComponentInParent<UICanvas>(); }

std::optional<UIPlacement> UIRect::PlacementOf(const GameObject& object) {
    // Tested before the parent, so a canvas ends the recursion even when it has a parent or a
    // UIRect of its own.
    if (auto* c = object.GetComponent<UICanvas>()) return c->placement();
    const Transform* parent = object.transform().parent();
    if (!parent) return std::nullopt;
    auto base = PlacementOf(parent->gameObject());
    if (!base) return std::nullopt;
    const UIRect* r = object.GetComponent<UIRect>();
    if (!r) return base;
    Vec3 s = object.transform().localScale();
    return base->Child(r->anchorMin, r->anchorMax, r->pivot, r->sizeDelta, r->anchoredPosition, {s.x, s.y});
}

std::optional<UIPlacement> UIRect::placement() const { return PlacementOf(gameObject()); }

Vec2 UIRect::rectSize() const {
    // Without a canvas there is no parent size for the anchors to take a share of, which leaves
    // only sizeDelta.
    if (auto p = placement()) return p->size;
    return sizeDelta;
}

UIBox UIRect::CanvasBox() const {
    auto p = placement();
    return p ? p->box() : UIBox{};
}

UIBox UIRect::ScreenBox() const {
    UICanvas* c = canvas();
    return c ? CanvasBox().Scaled(c->scaleFactor()) : UIBox{};
}

void UIRect::SetSizeWithCurrentAnchors(int axis, float size) {
    const Transform* parent = gameObject().transform().parent();
    auto parentPlacement = parent ? PlacementOf(parent->gameObject()) : std::nullopt;
    float parentSize = 0;
    if (parentPlacement) parentSize = axis == 0 ? parentPlacement->size.x : parentPlacement->size.y;
    // Inverts the size formula of UIPlacement::Child: a width of 300 under a parent 400 wide with
    // anchors 0 to 0.5 gives 300 - 200 = 100. With no parent frame, sizeDelta becomes the size
    // itself.
    if (axis == 0) sizeDelta.x = size - parentSize * (anchorMax.x - anchorMin.x);
    else sizeDelta.y = size - parentSize * (anchorMax.y - anchorMin.y);
}

void UIRect::Dump(nlohmann::json& out) const {
    out["anchoredPosition"] = {anchoredPosition.x, anchoredPosition.y};
    Vec2 s = rectSize();
    out["size"] = {s.x, s.y};
}

}  // namespace eng
