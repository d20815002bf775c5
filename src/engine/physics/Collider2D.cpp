// Collider settings, world bounds and point tests, and the hand-over to the physics world.
#include "engine/physics/Collider2D.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/internal/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {

// Holds the settings common to the collider shapes and reports changes to the physics world
// through proxy_; while that is null the reports do nothing. Setters store the value first and
// then mark the collider dirty. bounds() and OverlapPoint() do not ask the world: they take the
// subclass's outline and map it with the current transform. A copy takes the settings but starts
// with a null proxy_, so it never acts on the original's entry.
Collider2D::Collider2D(const Collider2D& o)
    : Component(o), offset_(o.offset_), isTrigger_(o.isTrigger_), friction_(o.friction_), bounciness_(o.bounciness_) {}

Collider2D::~Collider2D() {
    if (proxy_) proxy_->world->Remove(*this);
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetIsTrigger(bool trigger) {
    // Setting the same value again causes no rebuild.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
    friction_ = friction;
    ShapeChanged();
}

void Collider2D::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    ShapeChanged();
}

void Collider2D::ShapeChanged() {
    if (proxy_) proxy_->world->MarkDirty(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody2D>(); }

ShapeBounds2D Collider2D::bounds() const {
    std::vector<ColliderShape2D> shapes;
    Outline(shapes);
    ShapeTransform2D toWorld = ShapeTransform2D::FromMatrix(transform().localToWorldMatrix());
    ShapeBounds2D b;
    bool first = true;
    for (const auto& s : shapes) s.Mapped(toWorld).AddToBounds(b, first);
    // Still set when the outline gave no points: the box shrinks to the offset in world space. An
    // unturned, unscaled object at (3, 2) with offset (1, 0) gives (4, 2) for both corners.
    if (first) {
        Vec2 c = toWorld * offset_;
        b = {c, c};
    }
    return b;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    std::vector<ColliderShape2D> shapes;
    Outline(shapes);
    ShapeTransform2D toWorld = ShapeTransform2D::FromMatrix(transform().localToWorldMatrix());
    for (const auto& s : shapes)
        if (s.Mapped(toWorld).Contains(worldPoint)) return true;
    return false;
}

void Collider2D::Dump(nlohmann::json& out) const {
    out["isTrigger"] = isTrigger_;
    const std::string& layer = Layers::LayerToName(gameObject().layer);
    // A layer without a name is written as its number.
    out["layer"] = layer.empty() ? nlohmann::json(static_cast<int>(gameObject().layer)) : nlohmann::json(layer);
    out["offset"] = {offset_.x, offset_.y};
    DumpShape(out);
}

void Collider2D::OnAttached() {
    if (auto* system = PhysicsSystem2D::current()) system->world().Add(*this);
}

void Collider2D::OnDetached() {
    if (proxy_) proxy_->world->Remove(*this);
}

void Collider2D::OnActivityChanged(bool) {
    if (proxy_) proxy_->world->MarkDirty(*this);
}

}  // namespace eng
