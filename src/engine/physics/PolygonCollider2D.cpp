// The polygon collider: the outline is checked and split into convex pieces when set.
#include "engine/physics/PolygonCollider2D.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace eng {
namespace {
// Box2D's limit on the points of one convex piece.
constexpr int kMaxPiecePoints = 8;
}  // namespace

PolygonCollider2D::PolygonCollider2D() : PolygonCollider2D({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {}

PolygonCollider2D::PolygonCollider2D(std::vector<Vec2> points, Vec2 offset) {
    SetOffset(offset);
    SetPoints(std::move(points));
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    pieces_.clear();
    if (!ColliderShape2D::Decompose(points_, kMaxPiecePoints, pieces_)) {
        pieces_.clear();
        Log::Warning("PolygonCollider2D: outline of " + std::to_string(points_.size()) +
                     " points is not a simple polygon with an area; it collides with nothing");
    }
    ShapeChanged();
}

void PolygonCollider2D::Outline(std::vector<ColliderShape2D>& out) const {
    ShapeTransform2D shift{1, 0, 0, 1, offset().x, offset().y};
    for (const auto& piece : pieces_) out.push_back(piece.Mapped(shift));
}

void PolygonCollider2D::DumpShape(nlohmann::json& out) const {
    out["pointCount"] = points_.size();
    out["pieceCount"] = pieces_.size();
}

}  // namespace eng
