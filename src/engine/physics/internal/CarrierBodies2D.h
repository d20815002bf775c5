// Static colliders that keep moving (the on-screen controls under the camera): each gets a
// static body of its own, a carrier, which is moved instead of its shapes being rebuilt.
// A carrier whose collider's layer meets no layer may lag behind its transform until a
// query asks about that layer: nothing in a step can touch it. Internal to
// src/engine/physics.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class PhysicsWorld2D;
class Transform;
struct BodyProxy2D;
struct ColliderProxy2D;

class CarrierBodies2D {
public:
    // Counts a rebuild of a static collider because it moved; after a few it wants a carrier.
    static void NoteMove(ColliderProxy2D& cp);
    // A carrier for `cp` at its transform's pose in `box2d`; given back by Release.
    BodyProxy2D* Make(ColliderProxy2D& cp, PhysicsWorld2D& world, b2World& box2d);
    void Release(BodyProxy2D* carrier, b2World& box2d);
    // Moves a carrier to the pose of `t`.
    static void Place(BodyProxy2D& carrier, const Transform& t);

    // True for a moved collider whose carrier may wait for a query: its layer meets no layer.
    static bool MayLag(const ColliderProxy2D& cp);
    // Lets a moved collider's carrier wait.
    void Lag(ColliderProxy2D& cp);
    // A collider that goes away stops waiting.
    void Forget(ColliderProxy2D& cp);
    bool anyLagging() const { return !lagging_.empty(); }
    // The waiting colliders on the layers of `mask`, and on layers that now meet others,
    // in the order of registration; they wait no more. Valid until the next call.
    const std::vector<ColliderProxy2D*>& TakeDue(std::uint32_t mask);

private:
    std::vector<std::unique_ptr<BodyProxy2D>> carriers_;
    std::vector<ColliderProxy2D*> lagging_;
    std::vector<ColliderProxy2D*> due_;  // scratch of TakeDue
};

}  // namespace eng
