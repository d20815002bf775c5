// The 2D physics system: one Box2D world per engine, stepped at the fixed rate after the
// behaviours' physics-step handlers; it keeps bodies and transforms in step and delivers
// trigger callbacks after each step.
#pragma once

#include <memory>

#include "engine/core/System.h"

namespace eng {

class PhysicsWorld2D;

class PhysicsSystem2D : public System {
public:
    PhysicsSystem2D();
    ~PhysicsSystem2D() override;
    const char* Name() const override { return "Physics2D"; }

    // One step: follow transforms moved by code, apply queued moves, run Box2D, write
    // the bodies back to their transforms, then call OnTriggerEnter2D handlers.
    // Bodies made or removed inside those handlers join or leave before the next step.
    void OnPhysicsStep(Engine& engine, float step) override;
    // Moving bodies are drawn blended between the last two steps (Time::fixedStepBlend);
    // before and after the frame is drawn, everything else sees the stepped poses.
    void OnBeforeRender(Engine& engine) override;
    void OnAfterRender(Engine& engine) override;

    // The system of the running engine, or nullptr when it has none.
    static PhysicsSystem2D* current();
    PhysicsWorld2D& world() { return *world_; }

    // Makes room ahead for about `count` more colliders, such as a level's walls about to
    // be built: the frame that takes them in then meets no fresh memory.
    void ExpectColliders(int count);

    // Counts for tests and the benchmark.
    int bodyCount() const;
    int colliderCount() const;
    // Solid runs made from merged static wall boxes.
    int mergedWallRunCount() const;
    // The runs that are Box2D fixtures just now: those near moving bodies.
    int mergedWallRunFixtureCount() const;
    // Times a collider's Box2D shapes were made, since the start.
    long colliderBuildCount() const;
    // Static solid wall boxes live in the world's wall index (default) or, switched off,
    // each as a Box2D fixture: the reference the index is checked against.
    void SetIndexedWalls(bool on);

private:
    std::unique_ptr<PhysicsWorld2D> world_;
};

}  // namespace eng
