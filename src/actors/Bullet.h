// A fired bullet: flies along its local -y axis, kills the first zombie it touches, stops at walls.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class Bullet : public eng::Behaviour {
    TW_COMPONENT(Bullet)
public:
    static constexpr float kSpeed = 10.0f;     // world units per second
    static constexpr float kHitRay = 0.05f;    // world units tested ahead each frame

    eng::Handle<eng::GameObject> blood;        // splat template, left where a zombie died
    eng::Handle<eng::GameObject> sparks;       // sparks template, left at a wall hit
    float timeToEnd = 1.0f;                    // seconds of life left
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
