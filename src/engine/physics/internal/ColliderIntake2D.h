// Takes the colliders changed since the last flush into Box2D: each goes to the body above
// it, to its carrier, to the wall index or to a shared ground body, by its kind. Internal
// to src/engine/physics.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ColliderShape2D.h"
#include "engine/physics/internal/IntakeCache2D.h"

namespace eng {

class PhysicsWorld2D;
struct BodyProxy2D;
struct ColliderProxy2D;
struct WallMergeEntry2D;

class ColliderIntake2D {
public:
    explicit ColliderIntake2D(PhysicsWorld2D& world) : world_(world), cache_(world) {}
    // Builds each of `list` anew, in order; their old fixtures are gone already.
    void Take(const std::vector<ColliderProxy2D*>& list);

private:
    void TakeOne(ColliderProxy2D& cp);
    // A collider below a Rigidbody2D: fixtures in the body's space.
    void OnBody(ColliderProxy2D& cp, BodyProxy2D& body);
    // A static collider that keeps moving: fixtures on a static body of its own.
    void OnCarrier(ColliderProxy2D& cp, BodyProxy2D& carrier);
    // Any other static collider: a wall when it is a solid box along the world's axes,
    // else fixtures on a shared ground in world coordinates.
    void Static(ColliderProxy2D& cp);
    // A wall: joins a merged run, and its shape goes to the wall index (or, with the
    // index off, becomes a ground fixture).
    void Wall(ColliderProxy2D& cp, const WallMergeEntry2D& entry, const Vec2 (&corners)[4],
              const Vec2 (&world)[4], const ShapeTransform2D& toWorld);
    // `run`, when given, is the merged run a wall built as fixtures joins.
    void OnGround(ColliderProxy2D& cp, const ShapeTransform2D& toWorld, const WallMergeEntry2D* run = nullptr);
    // Off its old body and onto `target` (nullptr: none); a wish for a carrier is settled.
    void Place(ColliderProxy2D& cp, BodyProxy2D* target);

    PhysicsWorld2D& world_;
    IntakeCache2D cache_;
    std::vector<ColliderShape2D> outline_;  // scratch of OnGround
};

}  // namespace eng
