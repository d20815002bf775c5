// A Box2D body and what it stands for: a Rigidbody2D, a shared static ground holding the
// colliders of objects without one (in world coordinates), a carrier of one moving static
// collider, or the indexed walls' ground. Internal to src/engine/physics.
#pragma once

#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ColliderShape2D.h"
#include "engine/physics/internal/WallMerger2D.h"

namespace eng {

class GameObject;
class PhysicsWorld2D;
class Rigidbody2D;
struct ColliderProxy2D;

struct BodyProxy2D {
    PhysicsWorld2D* world = nullptr;
    b2Body* body = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // nullptr: a shared ground body at the origin
    GameObject* owner = nullptr;       // nullptr for ground bodies
    std::vector<ColliderProxy2D*> colliders;  // kept for Rigidbody2D bodies only
    int fixtureCount = 0;              // kept for ground bodies only
    std::uint64_t version = 0;         // the owner's WorldVersion when last matched
    b2Vec2 lastPosition{0, 0};         // pose last read from or written to the transform
    float lastAngle = 0;
    b2Vec2 stepFrom{0, 0};             // pose at the start of the last step, for drawing
    float stepFromAngle = 0;
    bool stepped = false;              // stepFrom holds a pose
    bool drawPose = false;             // the transform holds the drawn pose just now
    Vec3 steppedLocalPosition;         // the transform's own pose while it holds the drawn one
    Quat steppedLocalRotation;
    size_t index = 0;
    bool dirty = false;
    bool massDirty = false;
    bool moveQueued = false;
    // A static body carrying one static collider that moves with its transform (controls
    // under a moving camera): moved whole instead of rebuilt.
    bool carrier = false;
    // The body at the origin that the indexed walls belong to; it holds no fixtures.
    bool indexed = false;
    // Where the merged wall runs near this body are fixtures (moving bodies only).
    WallRunReach2D reach;
    // The inverse of the body's pose, when the body was at `inverseOf`.
    mutable ShapeTransform2D inverse;
    mutable b2Transform inverseOf;
    mutable bool inverseKnown = false;
};

}  // namespace eng
