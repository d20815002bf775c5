// The physics system's step and trigger delivery.
#include "engine/physics/PhysicsSystem2D.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/internal/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {
namespace {

// Calls OnTriggerEnter2D(other) on the enabled behaviours of `self`'s object, and of
// its body's object when the collider sits on a child of the body.
void Send(Collider2D& self, Collider2D& other) {
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->gameObject() != targets[0]) targets[1] = &rb->gameObject();
    for (GameObject* o : targets) {
        if (!o) continue;
        // Index loop: a handler may add components.
        for (size_t i = 0; i < o->components().size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(o->components()[i].get());
            if (b && b->isActiveAndEnabled() && other.isActiveAndEnabled()) b->OnTriggerEnter2D(other);
        }
    }
}

}  // namespace

PhysicsSystem2D::PhysicsSystem2D() : world_(std::make_unique<PhysicsWorld2D>()) {}

PhysicsSystem2D::~PhysicsSystem2D() = default;

PhysicsSystem2D* PhysicsSystem2D::current() {
    Engine* engine = Engine::current();
    return engine ? engine->GetSystem<PhysicsSystem2D>() : nullptr;
}

void PhysicsSystem2D::OnPhysicsStep(Engine&, float step) {
    world_->Step(step);
    // The world is unlocked again: handlers may make and destroy bodies; those changes
    // reach Box2D at the next flush.
    for (const TriggerEvent2D& e : world_->TakeTriggerEvents()) {
        Collider2D* a = e.a.get();
        Collider2D* b = e.b.get();
        if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        // Both sides hear of it, each told of the other's collider.
        Send(*a, *b);
        if (a->isActiveAndEnabled() && b->isActiveAndEnabled()) Send(*b, *a);
    }
}

void PhysicsSystem2D::OnBeforeRender(Engine&) { world_->ApplyDrawPoses(Time::fixedStepBlend()); }
void PhysicsSystem2D::OnAfterRender(Engine&) { world_->RestoreSteppedPoses(); }

int PhysicsSystem2D::bodyCount() const { return world_->bodyCount(); }
int PhysicsSystem2D::colliderCount() const { return world_->colliderCount(); }
void PhysicsSystem2D::ExpectColliders(int count) {
    if (count > 0) world_->Expect(static_cast<size_t>(count));
}

int PhysicsSystem2D::mergedWallRunCount() const { return world_->mergedRunCount(); }
int PhysicsSystem2D::mergedWallRunFixtureCount() const { return world_->mergedRunFixtureCount(); }
long PhysicsSystem2D::colliderBuildCount() const { return world_->buildCount(); }
void PhysicsSystem2D::SetIndexedWalls(bool on) { world_->SetIndexWalls(on); }

}  // namespace eng
