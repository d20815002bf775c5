// Where a UI rectangle lies on its canvas: an axis-aligned box, and the frame children build on.
#pragma once

#include "engine/core/Math.h"

namespace eng {

// An axis-aligned box from `min` to `max`.
struct UIBox {
    Vec2 min, max;
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 size() const { return {width(), height()}; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    UIBox Intersect(const UIBox& o) const;
    UIBox Scaled(float s) const { return {min * s, max * s}; }
    bool operator==(const UIBox&) const = default;
};

// A rectangle's own frame: its pivot sits at `origin` (canvas units) and its local axes
// are stretched by `scale` (the product of the local scales above it). Its local box
// runs from -size * pivot to size * (1 - pivot).
struct UIPlacement {
    Vec2 origin;
    Vec2 scale{1, 1};
    Vec2 size;
    Vec2 pivot{0.5f, 0.5f};

    Vec2 localMin() const { return {-size.x * pivot.x, -size.y * pivot.y}; }
    Vec2 localMax() const { return {size.x * (1 - pivot.x), size.y * (1 - pivot.y)}; }
    Vec2 ToCanvas(Vec2 local) const { return {origin.x + scale.x * local.x, origin.y + scale.y * local.y}; }
    // The box on the canvas, in canvas units (a negative scale flips, never inverts it).
    UIBox box() const;

    // The placement of a child rectangle from its anchors (fractions of this box), its
    // pivot, its size beyond the anchor box and the offset of its pivot from the anchor
    // reference point, with its own local scale.
    UIPlacement Child(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta, Vec2 anchoredPosition,
                      Vec2 localScale) const;
};

}  // namespace eng
