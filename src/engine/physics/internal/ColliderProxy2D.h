// A collider's side of the Box2D world: the body it is on, its fixtures or its slot in the
// wall index, and what they were built from. Made by ColliderProxyPool2D. Internal to
// src/engine/physics.
#pragma once

#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/ColliderShape2D.h"
#include "engine/physics/internal/FixtureOwner2D.h"
#include "engine/physics/internal/WallMerger2D.h"

namespace eng {

class Collider2D;
class GameObject;
class PhysicsWorld2D;
struct BodyProxy2D;

struct ColliderProxy2D : FixtureOwner2D {
    ColliderProxy2D() : FixtureOwner2D(Kind::Collider) {}
    PhysicsWorld2D* world = nullptr;
    Collider2D* collider = nullptr;
    const GameObject* owner = nullptr;  // the collider's object, which never changes
    BodyProxy2D* body = nullptr;
    std::vector<b2Fixture*> fixtures;
    ShapeTransform2D relative;               // collider space to body space, when last built
    std::uint64_t version = 0;       // the object's WorldVersion when last matched
    std::uint64_t serial = 0;        // order of registration, for tie-breaks
    int layer = 0;                   // the layer the fixtures were filtered with
    size_t index = 0;
    size_t dirtySlot = 0;            // place in the dirty list while dirty
    bool dirty = false;
    int moves = 0;                   // times a static collider was rebuilt because it moved
    // When a static collider last found no body above it: the parent and body change
    // counts then, while both stay the same the answer does too.
    std::uint64_t noBodyParents = ~0ull, noBodyBodies = ~0ull;
    bool wantsCarrier = false;       // moves often: give it a static body of its own
    WallMergeEntry2D merge;          // membership in a merged wall run
    static constexpr size_t kNoWall = ~size_t{0};
    size_t wallSlot = kNoWall;       // its shape's slot in the wall index instead of fixtures
    bool lagging = false;            // moved, its carrier not yet following (CarrierBodies2D)
};

}  // namespace eng
