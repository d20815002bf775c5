// What the colliders of one intake share, worked out once: colliders of one object come in
// a row (a maze tile has up to eight) and share their body, the tiles share their parent's,
// and the maps to the world of one transform and of one parent. Nothing in an intake
// changes the hierarchy or the bodies above. Internal to src/engine/physics.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/ColliderShape2D.h"
#include "engine/physics/internal/ColliderProxy2D.h"

namespace eng {

class GameObject;
class PhysicsWorld2D;
class Transform;
struct BodyProxy2D;

class IntakeCache2D {
public:
    explicit IntakeCache2D(PhysicsWorld2D& world) : world_(world) {}
    // Forgets every answer: a new intake begins.
    void Clear();
    // The body `cp` belongs to; nullptr: none, it is static.
    BodyProxy2D* BodyOf(const ColliderProxy2D& cp) { return cp.owner == bodyFor_ ? body_ : Resolve(cp); }
    // The map of `t` to the world, as its localToWorldMatrix gives it.
    const ShapeTransform2D& ToWorld(const Transform& t) { return &t == mapFor_ ? map_ : Map(t); }

private:
    BodyProxy2D* Resolve(const ColliderProxy2D& cp);
    const ShapeTransform2D& Map(const Transform& t);

    PhysicsWorld2D& world_;
    const GameObject* bodyFor_ = nullptr;
    BodyProxy2D* body_ = nullptr;
    const Transform* parentFor_ = nullptr;
    BodyProxy2D* parentBody_ = nullptr;
    const Transform* mapFor_ = nullptr;
    ShapeTransform2D map_;
    const Transform* parentMapFor_ = nullptr;
    Mat4 parentMatrix_;
};

}  // namespace eng
