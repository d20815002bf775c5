// The player's templates and clips, and the short-lived things the player leaves behind.
#include "scene/PlayerTemplates.h"

#include "actors/Bullet.h"
#include "actors/FlareFlight.h"
#include "actors/FlyText.h"
#include "actors/KillMe.h"
#include "actors/PlayerEvent.h"
#include "actors/PlayerTunables.h"
#include "engine/anim/Animation.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "scene/PlayerArt.h"

namespace scene {
namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec3;

// Seconds per walk frame: four frames, two steps, one step every 0.24 s at full pace.
constexpr float kWalkFrameTime = 0.12f;
// Units the gun kicks back and the seconds it takes to come back.
constexpr float kRecoil = 0.06f;
constexpr float kRecoilTime = 0.14f;
// Where the muzzle sits ahead of the player's centre, along its -y axis (units): just
// outside its body, so a bullet's first ray never meets the player.
constexpr float kMuzzle = 0.42f;
// Flare light: a wide warm-red circle, about four cells across each way.
constexpr float kFlareRadius = 4.2f;
// Units across the player's picture: the figure fills its round body, the shadow and
// the gun reach a little beyond.
constexpr float kPlayerLook = 0.9f;
// Seconds a spark shower and its template live.
constexpr float kSparksLife = 0.6f;

int Layer(const char* name, int fallback) {
    int layer = eng::Layers::NameToLayer(name);
    if (layer < 0) {
        eng::Log::Error(std::string("player templates: the layer \"") + name + "\" has no name yet");
        return fallback;
    }
    return layer;
}

eng::SpriteRenderer* AddSprite(GameObject& o, std::shared_ptr<eng::Sprite> sprite, const char* layer, int order) {
    auto* r = o.AddComponent<eng::SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
}

// A short shower of hot sparks, once.
eng::ParticleSystem* AddSparkBurst(GameObject& o, int count, float direction, float spread,
                                   const char* layer, int order) {
    auto* fx = o.AddComponent<eng::ParticleSystem>();
    eng::ParticleSettings& s = fx->settings;
    s.looping = false;
    s.duration = 0.1f;
    s.rateOverTime = 0;
    s.bursts = {{0.0f, count}};
    s.lifetimeMin = 0.12f;
    s.lifetimeMax = 0.35f;
    s.speedMin = 1.5f;
    s.speedMax = 4.5f;
    s.sizeMin = 0.05f;
    s.sizeMax = 0.11f;
    s.sizeAtEnd = 0.3f;
    s.direction = direction;
    s.spread = spread;
    s.drag = 4.0f;
    s.colorOverLife = {{0.0f, Color(1, 0.95f, 0.7f, 1)}, {0.5f, Color(1, 0.6f, 0.2f, 0.9f)}, {1.0f, Color(1, 0.3f, 0.1f, 0)}};
    fx->texture = nullptr;
    fx->blend = eng::BlendMode::Additive;
    fx->sortingLayerName = layer;
    fx->sortingOrder = order;
    return fx;
}

GameObject* BuildPlayer(eng::Scene& scene, const PlayerArt& art, GameObject& blood, GameObject& sparks) {
    GameObject* p = scene.CreateTemplate("playerTemplate");
    p->tag = "Player";
    p->layer = Layer("Player", 10);
    auto* body = p->AddComponent<eng::Rigidbody2D>();
    body->SetMass(PlayerTunables::kMass);
    body->SetDrag(PlayerTunables::kDrag);
    body->SetAngularDrag(PlayerTunables::kAngularDrag);
    body->SetGravityScale(0);
    p->AddComponent<eng::CircleCollider2D>(PlayerTunables::kRadius);
    p->AddComponent<PlayerEvent>();
    auto* anim = p->AddComponent<eng::Animation>();
    anim->AddClip(PlayerWalkClip());
    anim->AddClip(PlayerShootClip());

    GameObject* look = scene.CreateTemplate("Body", &p->transform());
    auto* sprite = AddSprite(*look, art.Sprite(PlayerArt::PlayerFrame(0), kPlayerLook), "Middle", PlayerSorting::kPlayer);
    for (int i = 0; i < PlayerArt::kWalkFrames; ++i) sprite->frames.push_back(art.Sprite(PlayerArt::PlayerFrame(i), kPlayerLook));

    // The bullet spawn rides at the muzzle; its own Bullet stays off, copies fly.
    GameObject* spawn = scene.CreateTemplate("bullet", &p->transform());
    spawn->tag = "Bullet";
    spawn->transform().SetLocalPosition({0, -kMuzzle, 0});
    auto* b = spawn->AddComponent<Bullet>();
    b->blood = &blood;
    b->sparks = &sparks;
    b->SetEnabled(false);
    auto* tracer = AddSprite(*spawn, art.Sprite(PlayerArt::kBullet), "Middle", PlayerSorting::kShot);
    tracer->blend = eng::BlendMode::Additive;
    tracer->SetEnabled(false);

    GameObject* flash = scene.CreateTemplate("MuzzleFlash", &p->transform());
    flash->tag = "Shoot";
    flash->transform().SetLocalPosition({0, -kMuzzle - 0.04f, 0});
    auto* fx = AddSparkBurst(*flash, 14, -90.0f, 50.0f, "Middle", PlayerSorting::kShot);
    fx->settings.playOnAwake = false;
    fx->settings.worldSpace = false;
    fx->settings.speedMin = 2.0f;
    fx->settings.speedMax = 5.0f;
    fx->settings.lifetimeMax = 0.12f;
    fx->settings.lifetimeMin = 0.05f;

    GameObject* glow = scene.CreateTemplate("PlayerLight", &p->transform());
    auto* light = glow->AddComponent<eng::Light2D>();
    light->radius = PlayerTunables::kLightRadius;
    light->color = Color(1.0f, 0.86f, 0.66f, 1);
    light->intensity = 1.15f;
    light->flicker = 0.04f;
    light->flickerSpeed = 3.0f;
    return p;
}

GameObject* BuildFlare(eng::Scene& scene, const PlayerArt& art) {
    GameObject* f = scene.CreateTemplate("lightRocket");
    f->tag = "MazePart";  // burns out by itself; a cleared level takes it along
    f->layer = eng::Layers::kIgnoreRaycast;
    auto* body = f->AddComponent<eng::Rigidbody2D>();
    body->SetMass(0.2f);
    // 1/s: from 6 units a second it comes to rest about three cells on.
    body->SetDrag(1.8f);
    body->SetGravityScale(0);
    auto* c = f->AddComponent<eng::CircleCollider2D>(0.08f);
    c->SetBounciness(0.45f);
    c->SetFriction(0.1f);
    f->AddComponent<FlareFlight>();
    auto* core = AddSprite(*f, art.Sprite(PlayerArt::kFlare, 0.6f), "Middle", PlayerSorting::kFlare);
    core->blend = eng::BlendMode::Additive;
    auto* smoke = f->AddComponent<eng::ParticleSystem>();
    eng::ParticleSettings& s = smoke->settings;
    s.rateOverTime = 40;
    s.lifetimeMin = 0.3f;
    s.lifetimeMax = 0.7f;
    s.speedMin = 0.2f;
    s.speedMax = 0.9f;
    s.sizeMin = 0.05f;
    s.sizeMax = 0.12f;
    s.sizeAtEnd = 0.2f;
    s.drag = 2.0f;
    s.colorOverLife = {{0.0f, Color(1, 0.9f, 0.6f, 1)}, {0.4f, Color(1, 0.35f, 0.15f, 0.8f)}, {1.0f, Color(0.6f, 0.1f, 0.05f, 0)}};
    smoke->blend = eng::BlendMode::Additive;
    smoke->sortingLayerName = "Middle";
    smoke->sortingOrder = PlayerSorting::kFlare;
    auto* light = f->AddComponent<eng::Light2D>();
    light->radius = kFlareRadius;
    // A burning-magnesium white with a red edge: warm on stone without turning it purple.
    light->color = Color(1.0f, 0.78f, 0.6f, 1);
    light->intensity = 1.4f;
    light->flicker = 0.18f;
    light->flickerSpeed = 9.0f;
    return f;
}

GameObject* BuildMark(eng::Scene& scene, const PlayerArt& art) {
    GameObject* m = scene.CreateTemplate("mark");
    m->tag = "MazePart";  // goes with its level
    m->transform().SetLocalScale({0.75f, 0.75f, 1});
    AddSprite(*m, art.Sprite(PlayerArt::kMark), "Default", PlayerSorting::kFloorDecal);
    return m;
}

GameObject* BuildFlyText(eng::Scene& scene) {
    GameObject* t = scene.CreateTemplate("flyTextTemplate");
    t->tag = "MazePart";
    auto* label = t->AddComponent<eng::TextMesh>();
    // Large and rimmed in dark brown, so the gold reads on pale sand as on dark stone.
    label->characterSize = 0.62f;
    label->color = Color(1.0f, 0.84f, 0.3f, 1);
    label->outlineWidth = 0.035f;
    label->outlineColor = Color(0.16f, 0.08f, 0.02f, 1);
    label->sortingLayerName = "Foreground";
    label->sortingOrder = PlayerSorting::kFlyText;
    t->AddComponent<FlyText>();
    return t;
}

GameObject* BuildBlood(eng::Scene& scene, const PlayerArt& art) {
    GameObject* b = scene.CreateTemplate("blood");
    b->tag = "Blood";
    b->transform().SetLocalScale({0.8f, 0.8f, 1});
    AddSprite(*b, art.Sprite(PlayerArt::kBlood), "Default", PlayerSorting::kFloorDecal);
    return b;
}

GameObject* BuildSparks(eng::Scene& scene) {
    GameObject* s = scene.CreateTemplate("sparks");
    AddSparkBurst(*s, 16, 90.0f, 360.0f, "Middle", PlayerSorting::kShot);
    s->AddComponent<KillMe>()->delay = kSparksLife;
    return s;
}

}  // namespace

PlayerTemplates BuildPlayerTemplates(eng::Scene& scene, const PlayerArt& art) {
    PlayerTemplates t;
    t.blood = BuildBlood(scene, art);
    t.sparks = BuildSparks(scene);
    t.player = BuildPlayer(scene, art, *t.blood, *t.sparks);
    t.flare = BuildFlare(scene, art);
    t.mark = BuildMark(scene, art);
    t.flyText = BuildFlyText(scene);
    return t;
}

eng::AnimationClip PlayerWalkClip() {
    eng::AnimationClip c("PlayerWalk", PlayerArt::kWalkFrames * kWalkFrameTime, eng::WrapMode::Loop);
    std::vector<eng::AnimationClip::FrameKey> frames;
    for (int i = 0; i < PlayerArt::kWalkFrames; ++i) frames.push_back({i * kWalkFrameTime, i});
    c.Frames("Body", frames);
    return c;
}

eng::AnimationClip PlayerShootClip() {
    eng::AnimationClip c("PlayerShoot", kRecoilTime);
    c.Position("Body", {{0.0f, Vec3{0, kRecoil, 0}}, {kRecoilTime, Vec3{0, 0, 0}}});
    c.Frames("Body", {{0.0f, 1}});
    return c;
}

}  // namespace scene
