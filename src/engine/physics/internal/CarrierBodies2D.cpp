// The carrier bodies of moving static colliders, and the ones that wait for a query.
#include "engine/physics/internal/CarrierBodies2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/internal/BodyProxy2D.h"
#include "engine/physics/internal/ColliderProxy2D.h"
#include "engine/physics/internal/IndexedList2D.h"
#include "engine/physics/internal/PhysicsWorld2D.h"

namespace eng {
namespace {

// Moves of a static collider after which it gets a carrier body: one move is a level
// part put in place, more are controls riding on the camera.
constexpr int kMovesBeforeCarrier = 2;

}  // namespace

void CarrierBodies2D::NoteMove(ColliderProxy2D& cp) {
    if (++cp.moves >= kMovesBeforeCarrier) cp.wantsCarrier = true;
}

BodyProxy2D* CarrierBodies2D::Make(ColliderProxy2D& cp, PhysicsWorld2D& world, b2World& box2d) {
    auto c = std::make_unique<BodyProxy2D>();
    c->world = &world;
    c->carrier = true;
    c->index = carriers_.size();
    b2BodyDef def;  // static
    def.position = PhysicsWorld2D::PlanarPosition(cp.collider->transform());
    def.angle = PhysicsWorld2D::PlanarAngle(cp.collider->transform());
    c->body = box2d.CreateBody(&def);
    c->lastPosition = def.position;
    c->lastAngle = def.angle;
    carriers_.push_back(std::move(c));
    return carriers_.back().get();
}

void CarrierBodies2D::Release(BodyProxy2D* carrier, b2World& box2d) {
    if (carrier->body) box2d.DestroyBody(carrier->body);
    carrier->body = nullptr;
    EraseIndexed(carriers_, *carrier);
}

void CarrierBodies2D::Place(BodyProxy2D& carrier, const Transform& t) {
    const b2Vec2 p = PhysicsWorld2D::PlanarPosition(t);
    const float a = PhysicsWorld2D::PlanarAngle(t);
    carrier.body->SetTransform(p, a);
    carrier.lastPosition = p;
    carrier.lastAngle = a;
}

bool CarrierBodies2D::MayLag(const ColliderProxy2D& cp) {
    // Outside the 32 layers nothing is filtered: such a collider meets every layer.
    const int layer = cp.owner->layer;
    return cp.body && cp.body->carrier && !cp.dirty && layer >= 0 && layer < 32 &&
           Physics2D::GetLayerCollisionMask(layer) == 0;
}

void CarrierBodies2D::Lag(ColliderProxy2D& cp) {
    if (cp.lagging) return;
    cp.lagging = true;
    lagging_.push_back(&cp);
}

void CarrierBodies2D::Forget(ColliderProxy2D& cp) {
    if (cp.lagging) std::erase(lagging_, &cp);
}

const std::vector<ColliderProxy2D*>& CarrierBodies2D::TakeDue(std::uint32_t mask) {
    due_.clear();
    size_t keep = 0;
    for (ColliderProxy2D* cp : lagging_) {
        const int layer = cp->owner->layer;
        const bool asked = layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
        if (asked || !MayLag(*cp)) {
            cp->lagging = false;
            due_.push_back(cp);
        } else {
            lagging_[keep++] = cp;
        }
    }
    lagging_.resize(keep);
    // In the order of registration, as a flush would have followed them.
    std::sort(due_.begin(), due_.end(), [](const ColliderProxy2D* a, const ColliderProxy2D* b) { return a->index < b->index; });
    return due_;
}

}  // namespace eng
