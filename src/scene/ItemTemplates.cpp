// The item and key templates: looks, triggers and pickup sparkles.
#include "scene/ItemTemplates.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/GameLayers.h"
#include "scene/PlayerArt.h"
#include "scene/PlayerTemplates.h"

namespace scene {
namespace {

using eng::Color;

// Units. The pickup reach: the trigger and the player's body (0.27) touch once the
// player steps about halfway into the dead end, not on walking past its mouth.
constexpr float kTriggerRadius = 0.22f;

struct ItemRow {
    const char* name;
    const char* region;
    float width;        // world units across the picture
    Color sparkle;      // colour of the pickup burst
};
// clang-format off
const ItemRow kItems[] = {
    // name          picture                  width  sparkle
    {"ItemGold",   PlayerArt::kGoldPile,   0.56f, {1.0f, 0.85f, 0.35f, 1}},
    {"ItemGold1",  PlayerArt::kGoldBars,   0.58f, {1.0f, 0.9f, 0.5f, 1}},
    {"ItemAmmo",   PlayerArt::kAmmoBox,    0.52f, {0.85f, 1.0f, 0.6f, 1}},
    {"ItemRocket", PlayerArt::kRocketItem, 0.34f, {1.0f, 0.5f, 0.35f, 1}},
};
const ItemRow kKey = {"ItemKey", PlayerArt::kKey, 0.6f, {1.0f, 0.95f, 0.6f, 1}};
// clang-format on

eng::GameObject* BuildItem(eng::Scene& scene, const PlayerArt& art, const ItemRow& row, int layer) {
    eng::GameObject* item = scene.CreateTemplate(row.name);
    item->tag = "MazePart";
    item->layer = layer;
    auto* trigger = item->AddComponent<eng::CircleCollider2D>(kTriggerRadius);
    trigger->SetIsTrigger(true);
    auto* sprite = item->AddComponent<eng::SpriteRenderer>();
    sprite->sprite = art.Sprite(row.region, row.width);
    sprite->sortingLayerName = "Middle";
    sprite->sortingOrder = PlayerSorting::kItem;
    auto* fx = item->AddComponent<eng::ParticleSystem>();
    eng::ParticleSettings& s = fx->settings;
    s.playOnAwake = false;
    s.looping = false;
    s.duration = 0.6f;
    s.rateOverTime = 0;
    s.bursts = {{0.0f, 24}};
    s.lifetimeMin = 0.4f;
    s.lifetimeMax = 0.9f;
    s.speedMin = 0.6f;
    s.speedMax = 1.8f;
    s.sizeMin = 0.05f;
    s.sizeMax = 0.12f;
    s.sizeAtEnd = 0.2f;
    s.drag = 2.5f;
    s.shapeRadius = 0.15f;
    s.startColor = row.sparkle;
    s.colorOverLife = {{0.0f, Color::White()}, {0.6f, Color(1, 1, 1, 0.8f)}, {1.0f, Color::Clear()}};
    fx->blend = eng::BlendMode::Additive;
    fx->sortingLayerName = "Foreground";  // unlit: the sparkle shows even at the edge of the light
    fx->sortingOrder = PlayerSorting::kFlyText - 1;
    return item;
}

}  // namespace

ItemTemplatesParts BuildItemTemplates(eng::Scene& scene, const PlayerArt& art) {
    int layer = eng::Layers::NameToLayer("Enemy");
    if (layer < 0) {
        eng::Log::Error("item templates: the layer \"Enemy\" has no name yet; using 11");
        layer = layers::kEnemy;
    }
    ItemTemplatesParts parts;
    for (const ItemRow& row : kItems) parts.items.push_back(BuildItem(scene, art, row, layer));
    parts.key = BuildItem(scene, art, kKey, layer);
    return parts;
}

}  // namespace scene
