// A collider of any simple polygon; concave outlines are split into convex pieces.
#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

class PolygonCollider2D : public Collider2D {
    TW_COMPONENT(PolygonCollider2D)
public:
    // A unit square unless points are given.
    PolygonCollider2D();
    explicit PolygonCollider2D(std::vector<Vec2> points, Vec2 offset = {});

    // The outline in the object's own units, either winding. An outline that cannot
    // be a polygon (under 3 points, no area, crossing itself) collides with nothing and
    // says so in the log.
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

    void Outline(std::vector<ColliderShape2D>& out) const override;

protected:
    void DumpShape(nlohmann::json& out) const override;

private:
    std::vector<Vec2> points_;
    std::vector<ColliderShape2D> pieces_;  // convex pieces of points_, made when set
};

}  // namespace eng
