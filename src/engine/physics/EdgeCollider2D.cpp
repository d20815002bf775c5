// The edge collider: an open polyline, welded when set.
#include "engine/physics/EdgeCollider2D.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace eng {
namespace {
// Units: Box2D refuses chain points closer than its linear slop (0.005); twice that is safe.
constexpr float kMinPointGap = 0.01f;
}  // namespace

EdgeCollider2D::EdgeCollider2D() : EdgeCollider2D({{-0.5f, 0}, {0.5f, 0}}) {}

EdgeCollider2D::EdgeCollider2D(std::vector<Vec2> points, Vec2 offset) {
    SetOffset(offset);
    SetPoints(std::move(points));
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    std::vector<Vec2> welded;
    for (Vec2 p : points_)
        if (welded.empty() || (p - welded.back()).Length() >= kMinPointGap) welded.push_back(p);
    if (welded.size() < 2)
        Log::Warning("EdgeCollider2D: fewer than 2 distinct points; it collides with nothing");
    ShapeChanged();
}

void EdgeCollider2D::Outline(std::vector<ColliderShape2D>& out) const {
    std::vector<Vec2> chain;
    for (Vec2 p : points_) {
        Vec2 q = p + offset();
        if (chain.empty() || (q - chain.back()).Length() >= kMinPointGap) chain.push_back(q);
    }
    if (chain.size() >= 2) out.push_back(ColliderShape2D::Chain(std::move(chain)));
}

void EdgeCollider2D::DumpShape(nlohmann::json& out) const { out["pointCount"] = points_.size(); }

}  // namespace eng
