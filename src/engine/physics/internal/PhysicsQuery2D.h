// The queries on one physics world: closest-hit rays, point probes and box casts built
// on b2ShapeCast. Internal to src/engine/physics; the game calls Physics2D.
#pragma once

#include <cstdint>

#include "engine/physics/Physics2D.h"

namespace eng {

class PhysicsWorld2D;

class PhysicsQuery2D {
public:
    explicit PhysicsQuery2D(PhysicsWorld2D& world) : world_(world) {}

    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t mask, bool startInColliders);
    RaycastHit2D BoxCast(Vec2 origin, Vec2 size, float angleDegrees, Vec2 direction, float distance,
                         std::uint32_t mask);
    Collider2D* OverlapPoint(Vec2 point, std::uint32_t mask);

private:
    PhysicsWorld2D& world_;
};

}  // namespace eng
