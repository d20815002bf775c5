// The box collider's outline.
#include "engine/physics/BoxCollider2D.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace eng {

// Corners derives the rectangle that Outline wraps as a polygon, and a new size reaches the
// physics world through ShapeChanged.
BoxCollider2D::BoxCollider2D(Vec2 size, Vec2 offset) : size_(size) { SetOffset(offset); }

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::Corners(Vec2 (&out)[4]) const {
    // Size (-2, 1) gives half extents (1, 0.5); without fabs a single negative axis would turn the
    // corners clockwise.
    const Vec2 h{std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f};
    const Vec2 o = offset();
    out[0] = {o.x - h.x, o.y - h.y};
    out[1] = {o.x + h.x, o.y - h.y};
    out[2] = {o.x + h.x, o.y + h.y};
    out[3] = {o.x - h.x, o.y + h.y};
}

void BoxCollider2D::Outline(std::vector<ColliderShape2D>& out) const {
    Vec2 c[4];
    Corners(c);
    out.push_back(ColliderShape2D::Polygon({c[0], c[1], c[2], c[3]}));
}

void BoxCollider2D::DumpShape(nlohmann::json& out) const { out["size"] = {size_.x, size_.y}; }

}  // namespace eng
