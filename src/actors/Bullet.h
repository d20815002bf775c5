// A fired bullet: flies along its local -y axis, kills the first zombie it touches, stops at walls.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class Bullet : public eng::Behaviour {
    TW_COMPONENT(Bullet)
public:
    // Units per second: over three times the player's pace, so a shot outruns anything
    // it is fired at, yet seen crossing a cell (a sixth of a unit a frame at 60 a second).
    static constexpr float kSpeed = 10.0f;
    // Units tested ahead of the step's end each frame, so a zombie just in front of the
    // muzzle is met before the bullet passes into it.
    static constexpr float kHitRay = 0.05f;
    // Seconds a shot flies when it meets nothing: ten units, past the end of any corridor
    // the player can see down.
    static constexpr float kLifetime = 1.0f;

    eng::Handle<eng::GameObject> blood;        // splat template, left where a zombie died
    eng::Handle<eng::GameObject> sparks;       // sparks template, left at a wall hit
    float timeToEnd = kLifetime;               // seconds of life left
    eng::Transform* tr = nullptr;              // own transform, taken at creation

    Bullet() = default;
    // A copy takes its own transform at its creation, never the original's.
    Bullet(const Bullet& o) : eng::Behaviour(o), blood(o.blood), sparks(o.sparks), timeToEnd(o.timeToEnd) {}

    void Awake() override;
    // The spawn on the player keeps its look hidden; a fired copy shows itself.
    void OnEnable() override;
    void Update() override;
    void RemapReferences(const eng::CloneMap& map) override;
    void Dump(nlohmann::json& out) const override;

    // Layers the hit ray sees: all but "Ignore Raycast" and the on-screen controls.
    static std::uint32_t HitMask();
};
