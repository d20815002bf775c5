// Anchored layout of a child rectangle inside its parent.
#include "engine/ui/UIPlacement.h"

#include <algorithm>

namespace eng {

// Turns anchors into child frames and frames into boxes. Child works in the parent's local units,
// measured from the parent's pivot, and reaches canvas units through ToCanvas. box() sorts the two
// mapped corners, so min stays at or below max under a negative scale.
UIBox UIBox::Intersect(const UIBox& o) const {
    UIBox r{{std::max(min.x, o.min.x), std::max(min.y, o.min.y)}, {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    // Boxes that do not meet would come out inverted; they collapse to zero size instead: x 0..10
    // with 20..30 gives 20..20.
    if (r.max.x < r.min.x) r.max.x = r.min.x;
    if (r.max.y < r.min.y) r.max.y = r.min.y;
    return r;
}

UIBox UIPlacement::box() const {
    Vec2 a = ToCanvas(localMin()), b = ToCanvas(localMax());
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

UIPlacement UIPlacement::Child(Vec2 anchorMin, Vec2 anchorMax, Vec2 childPivot, Vec2 sizeDelta,
                               Vec2 anchoredPosition, Vec2 localScale) const {
    Vec2 base = localMin();
    Vec2 lo{base.x + size.x * anchorMin.x, base.y + size.y * anchorMin.y};
    Vec2 hi{base.x + size.x * anchorMax.x, base.y + size.y * anchorMax.y};
    UIPlacement c;
    // With a parent 200 wide, anchors 0 to 1 and sizeDelta -20, the child is 180 wide.
    c.size = (hi - lo) + sizeDelta;
    c.pivot = childPivot;
    Vec2 reference{lo.x + (hi.x - lo.x) * childPivot.x, lo.y + (hi.y - lo.y) * childPivot.y};
    c.origin = ToCanvas(reference + anchoredPosition);
    c.scale = {scale.x * localScale.x, scale.y * localScale.y};
    return c;
}

}  // namespace eng
