// A fired bullet: flight, life time, the zombie hit and the wall hit.
#include "actors/Bullet.h"

#include <nlohmann/json.hpp>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/GameLayers.h"

std::uint32_t Bullet::HitMask() {
    // The controls ride with the camera over the maze; left in, a control box would be
    // the first hit under the pad and a bullet there would fly through the wall behind.
    return ~(layers::Bit(eng::Layers::kIgnoreRaycast) | layers::Bit(layers::kControls));
}

void Bullet::Awake() { tr = &transform(); }

void Bullet::OnEnable() {
    for (auto* sprite : gameObject().GetComponentsInChildren<eng::SpriteRenderer>(true)) sprite->SetEnabled(true);
}

void Bullet::Update() {
    const float dt = eng::Time::deltaTime();
    eng::Scene& scene = gameObject().scene();
    const eng::Vec3 from = tr->position();
    const float step = kSpeed * dt;
    tr->Translate(eng::Vec3{0, -step, 0}, true);
    timeToEnd -= dt;
    if (timeToEnd <= 0) scene.Destroy(&gameObject());

    // The ray sweeps the whole step and then the usual 0.05 ahead: tested from the new
    // position alone, a shot fired with the muzzle in a wall (the player pressed against
    // it) or a slow frame would carry the bullet through a wall without touching it.
    eng::Vec3 down = tr->TransformDirection(eng::Vec3{0, -1, 0});
    eng::RaycastHit2D hit = eng::Physics2D::Raycast(from.xy(), down.xy(), step + kHitRay, HitMask());
    if (!hit) return;
    eng::GameObject& target = hit.collider->gameObject();
    if (target.CompareTag("Enemy")) {
        eng::Vec3 at = target.transform().position();
        scene.Destroy(&target);
        if (blood) scene.Instantiate(*blood, at, eng::Quat::Identity());
        scene.Destroy(&gameObject());
    }
    if (target.CompareTag("MazePart") && target.layer != eng::Layers::NameToLayer("Enemy")) {
        // Where the bullet met the wall, which a swept hit may leave behind the bullet.
        eng::Vec3 at = hit.distance <= step ? eng::Vec3{hit.point, tr->position().z} : tr->position();
        if (sparks) scene.Instantiate(*sparks, at, eng::Quat::Identity());
        scene.Destroy(&gameObject());
    }
}

void Bullet::RemapReferences(const eng::CloneMap& map) {
    blood.Remap(map);
    sparks.Remap(map);
}

void Bullet::Dump(nlohmann::json& out) const { out["timeToEnd"] = timeToEnd; }
