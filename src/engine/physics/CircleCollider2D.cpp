// The circle collider's outline.
#include "engine/physics/CircleCollider2D.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace eng {

// Describes a circle by radius and offset; a negative radius counts as positive in the outline,
// while radius() and the dump keep its sign.
CircleCollider2D::CircleCollider2D(float radius, Vec2 offset) : radius_(radius) { SetOffset(offset); }

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::Outline(std::vector<ColliderShape2D>& out) const {
    out.push_back(ColliderShape2D::Circle(offset(), std::fabs(radius_)));
}

void CircleCollider2D::DumpShape(nlohmann::json& out) const { out["radius"] = radius_; }

}  // namespace eng
