// The intake of changed colliders, one function for each kind of collider.
#include "engine/physics/internal/ColliderIntake2D.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsTunables2D.h"
#include "engine/physics/internal/PhysicsWorld2D.h"

namespace eng {

void ColliderIntake2D::Take(const std::vector<ColliderProxy2D*>& list) {
    cache_.Clear();
    for (ColliderProxy2D* cp : list) TakeOne(*cp);
}

void ColliderIntake2D::TakeOne(ColliderProxy2D& cp) {
    cp.dirty = false;
    if (!cp.collider->isActiveAndEnabled()) {
        Place(cp, nullptr);
        return;
    }
    // A static collider stays on its carrier when rebuilt; one that keeps moving gets one.
    if (BodyProxy2D* body = cache_.BodyOf(cp)) OnBody(cp, *body);
    else if (cp.body && cp.body->carrier) OnCarrier(cp, *cp.body);
    else if (cp.wantsCarrier) OnCarrier(cp, *world_.carriers_.Make(cp, world_, world_.world_));
    else Static(cp);
}

void ColliderIntake2D::OnBody(ColliderProxy2D& cp, BodyProxy2D& body) {
    Place(cp, &body);
    world_.BuildFixtures(cp);
}

void ColliderIntake2D::OnCarrier(ColliderProxy2D& cp, BodyProxy2D& carrier) {
    Place(cp, &carrier);
    CarrierBodies2D::Place(carrier, cp.collider->transform());
    world_.BuildFixtures(cp);
}

void ColliderIntake2D::Static(ColliderProxy2D& cp) {
    Collider2D& c = *cp.collider;
    const ShapeTransform2D toWorld = cache_.ToWorld(c.transform());
    // A solid box (every maze wall) is judged from its corners, without an outline on the heap.
    if (const BoxCollider2D* box = c.isTrigger() ? nullptr : world_.asBox_(&c)) {
        Vec2 corners[4], world[4];
        box->Corners(corners);
        for (int i = 0; i < 4; ++i) world[i] = toWorld * corners[i];
        WallMergeEntry2D entry;
        if (WallMerger2D::Candidate(*box, world, entry)) {
            Wall(cp, entry, corners, world, toWorld);
            return;
        }
    }
    OnGround(cp, toWorld);
}

void ColliderIntake2D::Wall(ColliderProxy2D& cp, const WallMergeEntry2D& entry, const Vec2 (&corners)[4],
                            const Vec2 (&world)[4], const ShapeTransform2D& toWorld) {
    if (!world_.indexWalls_) {
        OnGround(cp, toWorld, &entry);
        return;
    }
    Place(cp, &world_.wallGround_);
    world_.merger_.Join(cp, entry);
    world_.IndexWall(cp, corners, world, 4, toWorld);
}

void ColliderIntake2D::OnGround(ColliderProxy2D& cp, const ShapeTransform2D& toWorld, const WallMergeEntry2D* run) {
    // It stays on its ground body when rebuilt, unless that ground is full.
    BodyProxy2D* was = cp.body;
    const bool stay = was && !was->rigidbody && !was->indexed && was->fixtureCount < PhysicsTunables2D::kFixturesPerGround;
    Place(cp, stay ? was : &world_.GroundWithRoom());
    if (run) world_.merger_.Join(cp, *run);
    outline_.clear();
    cp.collider->Outline(outline_);
    world_.BuildFixtures(cp, &outline_, &toWorld);
}

void ColliderIntake2D::Place(ColliderProxy2D& cp, BodyProxy2D* target) {
    cp.wantsCarrier = false;
    world_.MoveToBody(cp, target);
}

}  // namespace eng
