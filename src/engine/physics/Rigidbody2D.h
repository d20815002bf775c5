// A 2D physics body: moves its object (and the colliders on it and below it) by forces,
// velocity and collisions, and follows its object when code moves the transform.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTunables2D.h"

namespace eng {

struct BodyProxy2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
// Force: applied over the next physics step (N). Impulse: a change of momentum at once (N s).
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
    TW_COMPONENT(Rigidbody2D)
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other);
    Rigidbody2D& operator=(const Rigidbody2D&) = delete;
    ~Rigidbody2D() override;

    // Dynamic bodies are moved by forces and contacts; kinematic ones only by their
    // velocity and by code, and push dynamic ones aside; static ones never move.
    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    // true: kinematic; false: dynamic.
    void SetIsKinematic(bool kinematic);

    // Kilograms, spread over the attached shapes by their area.
    float mass() const { return mass_; }
    void SetMass(float kg);
    // Linear and angular damping, 1/s: each step v *= 1 / (1 + step * drag), so a
    // constant force F settles at the speed F / (mass * drag).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // Multiplies the world gravity (which is zero for the top-down game).
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    // Units per second and degrees per second (counter-clockwise positive).
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // The body's pose as the physics world last stepped it (world units, degrees).
    Vec2 position() const;
    float rotation() const;
    // Where this frame draws the body: blended between the last two steps (see
    // Time::fixedStepBlend), or its object's position when it does not move or code moved
    // it since the step. A camera
    // that follows a body follows this, so both move together on screen.
    Vec2 drawnPosition() const;

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    // Newton metres (Force) or N m s (Impulse), counter-clockwise positive.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Turns and moves the body to these values at the start of the next physics step.
    void MoveRotation(float degrees);
    void MovePosition(Vec2 position);

    // A sleeping body stops (its velocity is cleared) until a force, a contact or
    // WakeUp wakes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }

    void Dump(nlohmann::json& out) const override;

protected:
    void OnAttached() override;
    void OnDetached() override;
    void OnActivityChanged(bool active) override;

private:
    friend class PhysicsWorld2D;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = PhysicsTunables2D::kDefaultMass;
    float drag_ = 0;
    float angularDrag_ = PhysicsTunables2D::kDefaultAngularDrag;
    float gravityScale_ = 1;
    bool freezeRotation_ = false;
    // Values kept while the body is not in a world (a template, or before the next step),
    // handed over when the body is made.
    Vec2 velocity_;
    float angularVelocity_ = 0;
    Vec2 pendingForce_;
    float pendingTorque_ = 0;
    std::optional<float> pendingRotation_;
    std::optional<Vec2> pendingPosition_;
    bool asleep_ = false;
    BodyProxy2D* proxy_ = nullptr;  // owned by the physics world; never copied
};

}  // namespace eng
