// An open line of segments that collides on both sides; it encloses no area, so point
// probes never find it.
#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

class EdgeCollider2D : public Collider2D {
    TW_COMPONENT(EdgeCollider2D)
public:
    // One unit-long segment along x unless points are given.
    EdgeCollider2D();
    explicit EdgeCollider2D(std::vector<Vec2> points, Vec2 offset = {});

    // The polyline in the object's own units; fewer than 2 distinct points collide
    // with nothing and say so in the log.
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

    void Outline(std::vector<ColliderShape2D>& out) const override;

protected:
    void DumpShape(nlohmann::json& out) const override;

private:
    std::vector<Vec2> points_;
};

}  // namespace eng
