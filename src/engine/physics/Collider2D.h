// Base of the 2D colliders: offset, trigger and surface settings, and the link to the
// physics world. A collider belongs to the nearest Rigidbody2D on its object or above
// it; without one it is static.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ColliderShape2D.h"
#include "engine/physics/PhysicsTunables2D.h"

namespace eng {

class Rigidbody2D;
struct ColliderProxy2D;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    // Shift of the shape from the object's origin, in the object's own units.
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);

    // A trigger reports overlaps (OnTriggerEnter2D) and is found by queries but blocks
    // nothing. Trigger callbacks go to the behaviours of both objects, each told of the
    // other's collider, once per entry, after the physics step.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // Surface: friction (0 slides freely) and bounciness (0 no bounce, 1 elastic).
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The body this collider moves with, or nullptr for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    // World-space box around the shape, from the transform (no physics world needed).
    ShapeBounds2D bounds() const;
    // Whether the world point lies inside the shape (edges contain nothing).
    bool OverlapPoint(Vec2 worldPoint) const;

    // The shape in the object's own space, offset applied, before the object's scale.
    virtual void Outline(std::vector<ColliderShape2D>& out) const = 0;

    void Dump(nlohmann::json& out) const override;

protected:
    Collider2D() = default;
    Collider2D(const Collider2D& other);
    Collider2D& operator=(const Collider2D&) = delete;

    // Subclasses call this after changing their shape, so the world rebuilds it.
    void ShapeChanged();
    // Fields of the subclass for the dump.
    virtual void DumpShape(nlohmann::json& out) const {}

    void OnAttached() override;
    void OnDetached() override;
    void OnActivityChanged(bool active) override;

private:
    friend class PhysicsWorld2D;
    Vec2 offset_;
    bool isTrigger_ = false;
    float friction_ = PhysicsTunables2D::kDefaultFriction;
    float bounciness_ = PhysicsTunables2D::kDefaultBounciness;
    ColliderProxy2D* proxy_ = nullptr;  // owned by the physics world; never copied
};

}  // namespace eng
