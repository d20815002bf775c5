// Body settings and motion: kept on the component until the body exists, then passed
// straight to Box2D.
#include "engine/physics/Rigidbody2D.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/internal/PhysicsWorld2D.h"

namespace eng {
namespace {
// Keeps a body's settings and motion on the component and mirrors them to a Box2D body while one
// exists. Attaching adds the component to the current system's world; detaching or destroying it
// takes it out again. Setters write the field first, then tell the world or the live body, while
// the velocity and pose getters prefer the live body. Forces given without a body wait in the
// pending members, as do moves.
const char* TypeText(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic: return "Dynamic";
        case RigidbodyType2D::Kinematic: return "Kinematic";
        case RigidbodyType2D::Static: return "Static";
    }
    return "Dynamic";
}

// Null covers two cases: no proxy at all, and a proxy that holds no Box2D body at the moment.
b2Body* LiveBody(BodyProxy2D* p) { return p ? p->body : nullptr; }
}  // namespace

// The copy starts outside any world: proxy_ and the pending forces and moves keep their defaults,
// since a shared proxy would tie two components to one body.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Component(o),
      bodyType_(o.bodyType_),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      gravityScale_(o.gravityScale_),
      freezeRotation_(o.freezeRotation_),
      velocity_(o.velocity_),
      angularVelocity_(o.angularVelocity_),
      asleep_(o.asleep_) {}

Rigidbody2D::~Rigidbody2D() {
    if (proxy_) proxy_->world->Remove(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (bodyType_ == type) return;
    bodyType_ = type;
    if (proxy_) proxy_->world->ApplySettings(*this);
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
    // False turns a Static body into a Dynamic one too.
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetMass(float kg) {
    // Zero, negative and NaN masses become the default of 1, which keeps the division in AddForce
    // defined.
    mass_ = kg > 0 ? kg : PhysicsTunables2D::kDefaultMass;
    if (proxy_) proxy_->world->ApplySettings(*this);
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = drag < 0 ? 0 : drag;
    if (proxy_) proxy_->world->ApplySettings(*this);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag < 0 ? 0 : drag;
    if (proxy_) proxy_->world->ApplySettings(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (proxy_) proxy_->world->ApplySettings(*this);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (proxy_) proxy_->world->ApplySettings(*this);
}

Vec2 Rigidbody2D::velocity() const {
    if (b2Body* b = LiveBody(proxy_)) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    return velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    velocity_ = v;
    if (b2Body* b = LiveBody(proxy_)) b->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    if (b2Body* b = LiveBody(proxy_)) return b->GetAngularVelocity() * kRad2Deg;
    return angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (b2Body* b = LiveBody(proxy_)) b->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vec2 Rigidbody2D::position() const {
    if (b2Body* b = LiveBody(proxy_)) return {b->GetPosition().x, b->GetPosition().y};
    b2Vec2 p = PhysicsWorld2D::PlanarPosition(transform());
    return {p.x, p.y};
}

Vec2 Rigidbody2D::drawnPosition() const {
    b2Vec2 p;
    float angle = 0;
    if (proxy_ && PhysicsWorld2D::DrawPose(*proxy_, Time::fixedStepBlend(), p, angle)) return {p.x, p.y};
    // Not blended: drawn where its object is, which is also where code may just have put it.
    p = PhysicsWorld2D::PlanarPosition(transform());
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    if (b2Body* b = LiveBody(proxy_)) return b->GetAngle() * kRad2Deg;
    return PhysicsWorld2D::PlanarAngle(transform()) * kRad2Deg;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    b2Body* b = LiveBody(proxy_);
    if (!b) {
        // With no body yet, a force adds up for later while an impulse changes the velocity at
        // once: (6, 0) on a mass of 2 adds (3, 0).
        if (mode == ForceMode2D::Force) pendingForce_ += force;
        else velocity_ += force / mass_;
        return;
    }
    // The true argument wakes a sleeping body; Box2D ignores forces and impulses on bodies that
    // are not dynamic.
    if (mode == ForceMode2D::Force) b->ApplyForceToCenter({force.x, force.y}, true);
    else b->ApplyLinearImpulseToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    b2Body* b = LiveBody(proxy_);
    if (!b) {
        if (mode == ForceMode2D::Force) pendingTorque_ += torque;
        return;
    }
    if (mode == ForceMode2D::Force) b->ApplyTorque(torque, true);
    else b->ApplyAngularImpulse(torque, true);
}

void Rigidbody2D::MoveRotation(float degrees) {
    // Turn and move are held separately, so both can be asked for in one step; a repeated call
    // replaces the earlier value.
    pendingRotation_ = degrees;
    if (proxy_) proxy_->world->QueueMove(*this);
}

void Rigidbody2D::MovePosition(Vec2 position) {
    pendingPosition_ = position;
    if (proxy_) proxy_->world->QueueMove(*this);
}

void Rigidbody2D::Sleep() {
    asleep_ = true;
    // Cleared here as well so that no old motion is left on the component; Box2D clears its own
    // velocities and forces when put to sleep.
    velocity_ = {};
    angularVelocity_ = 0;
    pendingForce_ = {};
    pendingTorque_ = 0;
    if (b2Body* b = LiveBody(proxy_)) b->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    asleep_ = false;
    if (b2Body* b = LiveBody(proxy_)) b->SetAwake(true);
}

bool Rigidbody2D::IsSleeping() const {
    // Box2D also puts resting bodies to sleep by itself, so asleep_ alone could be out of date.
    if (b2Body* b = LiveBody(proxy_)) return !b->IsAwake();
    return asleep_;
}

void Rigidbody2D::Dump(nlohmann::json& out) const {
    out["bodyType"] = TypeText(bodyType_);
    Vec2 v = velocity();
    out["velocity"] = {v.x, v.y};
    out["angularVelocity"] = angularVelocity();
    out["mass"] = mass_;
    out["drag"] = drag_;
    out["sleeping"] = IsSleeping();
}

void Rigidbody2D::OnAttached() {
    if (auto* system = PhysicsSystem2D::current()) system->world().Add(*this);
}

void Rigidbody2D::OnDetached() {
    if (proxy_) proxy_->world->Remove(*this);
}

void Rigidbody2D::OnActivityChanged(bool) {
    // The new state is not passed on; the world is only told that this body has changed.
    if (proxy_) proxy_->world->MarkDirty(*this);
}

}  // namespace eng
