// A fired bullet: flight, life time, the zombie hit and the wall hit.
#include "actors/Bullet.h"

#include <nlohmann/json.hpp>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"

std::uint32_t Bullet::HitMask() {
    // The controls ride with the camera over the maze; left in, a control box would be
    // the first hit under the pad and a bullet there would fly through the wall behind.
    return ~((1u << eng::Layers::kIgnoreRaycast) | (1u << 9));
}

void Bullet::Awake() { tr = &transform(); }

void Bullet::OnEnable() {
    for (auto* sprite : gameObject().GetComponentsInChildren<eng::SpriteRenderer>(true)) sprite->SetEnabled(true);
}

void Bullet::Update() {
    const float dt = eng::Time::deltaTime();
    eng::Scene& scene = gameObject().scene();
    tr->Translate(eng::Vec3{0, -kSpeed * dt, 0}, true);
    timeToEnd -= dt;
    if (timeToEnd <= 0) scene.Destroy(&gameObject());

    eng::Vec3 down = tr->TransformDirection(eng::Vec3{0, -1, 0});
    eng::RaycastHit2D hit = eng::Physics2D::Raycast(tr->position().xy(), down.xy(), kHitRay, HitMask());
    if (!hit) return;
    eng::GameObject& target = hit.collider->gameObject();
    if (target.CompareTag("Enemy")) {
        eng::Vec3 at = target.transform().position();
        scene.Destroy(&target);
        if (blood) scene.Instantiate(*blood, at, eng::Quat::Identity());
        scene.Destroy(&gameObject());
    }
    if (target.CompareTag("MazePart") && target.layer != eng::Layers::NameToLayer("Enemy")) {
        if (sparks) scene.Instantiate(*sparks, tr->position(), eng::Quat::Identity());
        scene.Destroy(&gameObject());
    }
}

void Bullet::RemapReferences(const eng::CloneMap& map) {
    blood.Remap(map);
    sparks.Remap(map);
}

void Bullet::Dump(nlohmann::json& out) const { out["timeToEnd"] = timeToEnd; }
