// Builds the zombie template and its clips.
#include "scene/ZombieTemplate.h"

#include "actors/Enemy.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/GameLayers.h"
#include "scene/ZombieArt.h"
#include "scene/ZombieBody.h"
#include "scene/ZombieSounds.h"

namespace scene {
namespace {

using T = ZombieTunables;
using eng::AnimationClip;
using eng::Vec3;

// Over the floor, the items and the blood, under the bubbles and the controls.
constexpr const char* kSortingLayer = "Middle";
constexpr int kHandsOrder = 20;  // the head and shoulders cover the arms' roots
constexpr int kHeadOrder = 21;

// Makes a child of the root that carries one sprite. The name matters beyond display: the clips
// below address their tracks to "Hands" and "Head", so a part renamed here without its tracks
// would no longer be the one they move.
eng::SpriteRenderer* AddPart(eng::Scene& scene, eng::GameObject& root, const char* name, int order) {
    eng::GameObject* part = scene.CreateTemplate(name, &root.transform());
    auto* r = part->AddComponent<eng::SpriteRenderer>();
    r->sortingLayerName = kSortingLayer;
    r->sortingOrder = order;
    return r;
}

int EnemyLayer() {
    int layer = eng::Layers::NameToLayer("Enemy");
    if (layer < 0) {
        eng::Log::Error("zombie template: the layer \"Enemy\" has no name yet; using 11");
        // Building goes on with the fixed number, so the zombie still gets a layer;
        // SetupZombieCollisions looks the name up for itself and, without it, leaves zombies
        // colliding with one another.
        layer = layers::kEnemy;
    }
    return layer;
}

}  // namespace

// Keys fall on the quarters of kWalkLength, so changing that length stretches the whole step
// evenly. Each track ends on the value it began with, which keeps the loop from jumping at the
// seam.
AnimationClip ZombieWalkClip() {
    const float l = T::kWalkLength;
    AnimationClip c("ZombieWalk", l, eng::WrapMode::Loop);
    // The arms swing as a pair, the shoulders roll against them.
    c.Rotation("Hands", {{0, {0, 0, 0}}, {l * 0.25f, {0, 0, 5}}, {l * 0.5f, {0, 0, 0}}, {l * 0.75f, {0, 0, -5}},
                         {l, {0, 0, 0}}});
    // The reach peaks at both the first and the third quarter, so the arms push forward twice per
    // cycle while they swing left and right once.
    c.Position("Hands", {{0, {0, 0, 0}}, {l * 0.25f, {0, 0.025f, 0}}, {l * 0.5f, {0, 0, 0}},
                         {l * 0.75f, {0, 0.025f, 0}}, {l, {0, 0, 0}}});
    c.Rotation("Head", {{0, {0, 0, 0}}, {l * 0.25f, {0, 0, -3}}, {l * 0.5f, {0, 0, 0}}, {l * 0.75f, {0, 0, 3}},
                        {l, {0, 0, 0}}});
    return c;
}

// The lunge peaks at kBlowTime, the moment the event fires. Keys must stay in time order, so
// kAttackLength has to exceed kBlowTime + 0.1, where the hold ends.
AnimationClip ZombieAttackClip() {
    const float b = T::kBlowTime, l = T::kAttackLength;
    AnimationClip c("ZombieAttack", l, eng::WrapMode::Once);
    // Draw back, lunge with both hands closing in, hold, and settle.
    c.Position("Hands", {{0, {0, 0, 0}}, {b * 0.55f, {0, -0.07f, 0}}, {b, {0, 0.17f, 0}}, {b + 0.1f, {0, 0.17f, 0}},
                         {l, {0, 0, 0}}});
    // Flat keys hold the arms straight through the attack, whatever angle the walk's swing had
    // reached; the head's rotation below is held the same way.
    c.Rotation("Hands", {{0, {0, 0, 0}}, {l, {0, 0, 0}}});
    // The walk clip has no scale track, so the last key must return to 1: nothing in the walk
    // would undo a leftover squeeze.
    c.Scale("Hands", {{0, {1, 1, 1}}, {b * 0.55f, {1.08f, 0.95f, 1}}, {b, {0.8f, 1.1f, 1}}, {b + 0.1f, {0.8f, 1.1f, 1}},
                      {l, {1, 1, 1}}});
    c.Position("Head", {{0, {0, 0, 0}}, {b * 0.55f, {0, -0.03f, 0}}, {b, {0, 0.06f, 0}}, {l, {0, 0, 0}}});
    c.Rotation("Head", {{0, {0, 0, 0}}, {l, {0, 0, 0}}});
    c.Event(b, "Attack");
    return c;
}

eng::GameObject* BuildZombieTemplate(eng::Scene& scene) {
    eng::GameObject* z = scene.CreateTemplate("zombie");
    z->tag = "Enemy";
    z->layer = EnemyLayer();

    AddZombieBody(*z);
    SetupZombieCollisions();

    auto* hands = AddPart(scene, *z, "Hands", kHandsOrder);
    auto* head = AddPart(scene, *z, "Head", kHeadOrder);
    const ZombieArt& art = ZombieArt::Get();

    auto* anim = z->AddComponent<eng::Animation>();
    anim->AddClip(ZombieWalkClip());
    anim->AddClip(ZombieAttackClip());
    // Must match the name given inside ZombieWalkClip, since the clip is chosen by its text.
    anim->clip = "ZombieWalk";
    anim->playAutomatically = true;

    auto* au = z->AddComponent<eng::AudioSource>();
    au->spatial = true;
    au->minDistance = T::kHearMin;
    au->maxDistance = T::kHearMax;

    auto* enemy = z->AddComponent<Enemy>();
    enemy->speed = T::kSpeed;
    enemy->agressiveSpeed = T::kAgressiveSpeed;
    enemy->attackDistance = T::kAttackDistance;
    enemy->checkTime = T::kCheckTime;
    enemy->zombieAttack = ZombieSounds::GrowlClip();
    enemy->zombieNormal = ZombieSounds::MoanClip();
    enemy->au = au;
    enemy->handRenderer = hands;
    enemy->headRenderer = head;
    enemy->handSprites = art.HandSprites();
    enemy->headSprites = art.HeadSprites();
    // The template shows the first looks; each copy draws its own at creation.
    if (!enemy->handSprites.empty()) hands->sprite = enemy->handSprites.front();
    // An empty list leaves the renderer without a picture from here instead of reading the front
    // of nothing.
    if (!enemy->headSprites.empty()) head->sprite = enemy->headSprites.front();
    return z;
}

}  // namespace scene
