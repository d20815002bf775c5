// Builders of the maze's templates and scene objects, one per template, and their tables.
#include "scene/MazeTemplates.h"

#include <array>
#include <memory>
#include <string>

#include "engine/audio/ReverbZone.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "maze/CombineMeshes.h"
#include "maze/MazeGenerator2d.h"
#include "maze/MazeTileTable.h"
#include "platform/GameLayers.h"
#include "scene/DungeonArt.h"
#include "scene/MazeTileColliders.h"
#include "scene/MazeTileGeometry.h"
#include "scene/MazeTileMeshes.h"
#include "scene/PropArt.h"
#include "scene/FlowArt.h"
#include "ui/LoadIndicator.h"

namespace scene {
namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec3;
using ObjectRef = MazeGenerator2d::ObjectRef;

constexpr int kWallsLayer = layers::kWalls;

// Dungeon types in the order of `dungeonType`: the wall material's field and the door pieces.
struct DungeonTemplateRow {
    const char* name;
    std::shared_ptr<eng::Material> MazeGenerator2d::*walls;
    const char* wallsName;
    ObjectRef MazeGenerator2d::*enter;
    const char* enterName;
    ObjectRef MazeGenerator2d::*exit;
    const char* exitName;
};
// clang-format off
const DungeonTemplateRow kDungeonTemplates[] = {
    {"stone", &MazeGenerator2d::wallsStone, "wallsStone", &MazeGenerator2d::enterCellStone, "enterCellStone", &MazeGenerator2d::exitCellStone, "exitCellStone"},
    {"wood",  &MazeGenerator2d::wallsWood,  "wallsWood",  &MazeGenerator2d::enterCellWood,  "enterCellWood",  &MazeGenerator2d::exitCellWood,  "exitCellWood"},
    {"sand",  &MazeGenerator2d::wallsSand,  "wallsSand",  &MazeGenerator2d::enterCellSand,  "enterCellSand",  &MazeGenerator2d::exitCellSand,  "exitCellSand"},
};
// clang-format on

// Drawing order inside the "Default" sorting layer: the maze, then the doors on it, then
// the torches and their flames.
constexpr int kMazeOrder = 0;
constexpr int kDoorOrder = 1;
constexpr int kTorchOrder = 2;
constexpr int kFlameOrder = 3;

// The loading display is laid out for the camera's default half height of 5 units and is
// drawn unlit above everything ("Foreground"), in this order.
constexpr const char* kLoadingLayer = "Foreground";
// Above the on-screen controls and the hint bubble (500, 700), which stay in place
// between levels, and below the dialogs (1000).
constexpr int kLoadingBackOrder = 900;
constexpr int kLoadingEffectOrder = 901;
constexpr int kLoadingTrackOrder = 902;
constexpr int kLoadingBarOrder = 903;
// Units: the bar's length on screen, and how far below the view's centre it sits.
constexpr float kLoadingBarLength = 6.0f;
constexpr float kLoadingBarY = -1.6f;
// Units: the backdrop's size, enough to cover a 21:9 screen at twice the default view.
constexpr float kLoadingBackWidth = 48.0f;
constexpr float kLoadingBackHeight = 22.0f;
// Units in front of the camera; the camera looks along +z from z = -10 in the game.
constexpr float kLoadingDistance = 10.0f;

// Everything the builders share.
struct Art {
    std::array<eng::art::Atlas, 3> atlases;
    std::array<std::shared_ptr<eng::Texture>, 3> textures;
    std::array<std::shared_ptr<eng::Material>, 3> walls;
    std::shared_ptr<eng::Texture> torch, glow, loadingBack, loadingTrack, loadingBar;
};

std::shared_ptr<eng::Sprite> WholeSprite(const std::shared_ptr<eng::Texture>& texture, eng::Vec2 pivot = {0.5f, 0.5f},
                                         float pixelsPerUnit = PropArt::kPixelsPerUnit) {
    return eng::Sprite::Create(texture, {}, pivot, pixelsPerUnit, texture->name());
}

Art PaintArt() {
    Art art;
    // The three looks share one layout, known without painting; each look's picture is
    // packed from its pieces (painted on the workers, where the start set them going)
    // when it is first drawn, so the first frame, the menu, never waits for them.
    const eng::art::AtlasLayout layout = DungeonArt::Layout();
    for (int type = 0; type < 3; ++type) {
        const DungeonTemplateRow& row = kDungeonTemplates[type];
        const std::string name = std::string("dungeon ") + row.name;
        static_cast<eng::art::AtlasLayout&>(art.atlases[type]) = layout;
        art.textures[type] = eng::Texture::CreateLazy(layout.size, layout.size,
                                                      [type] { return DungeonArt::Made(type).image; }, name);
        art.walls[type] = eng::Material::Create(row.wallsName, art.textures[type]);
    }
    art.torch = eng::Texture::Create(PropArt::Torch(), "torch");
    art.glow = eng::Texture::Create(PropArt::Glow(), "glow");
    art.loadingBack = eng::Texture::Create(PropArt::LoadingBack(), "loading back");
    art.loadingTrack = eng::Texture::Create(PropArt::LoadingTrack(), "loading track");
    art.loadingBar = eng::Texture::Create(PropArt::LoadingBar(), "loading bar");
    return art;
}

GameObject* BuildTileTemplate(eng::Scene& scene, const MazeTileRow& row, int floorVariant, const Art& art) {
    const CellWalls walls{row.right, row.left, row.up, row.down};
    GameObject* tile = scene.CreateTemplate(row.name);
    tile->tag = "MazePart";
    tile->layer = kWallsLayer;
    auto* filter = tile->AddComponent<eng::MeshFilter>();
    // All three looks share the atlas layout, so the stone layout serves every type.
    filter->sharedMesh = std::make_shared<eng::Mesh>(MazeTileMeshes::Tile(walls, floorVariant, art.atlases[0]));
    auto* renderer = tile->AddComponent<eng::MeshRenderer>();
    renderer->sharedMaterial = art.walls[0];
    renderer->sortingOrder = kMazeOrder;
    MazeTileColliders::Add(*tile, walls);
    return tile;
}

// The way in lies under a warm light, the way out under a green one, so that each reads
// from afar in the dark. Colours (0..1), radius in units, brightness at the centre.
struct DoorLight {
    Color color;
    float radius;
    float intensity;
};
constexpr DoorLight kEntranceLight{{1.0f, 0.85f, 0.55f, 1}, 1.6f, 0.8f};
constexpr DoorLight kExitLight{{0.4f, 1.0f, 0.55f, 1}, 1.4f, 0.7f};

GameObject* BuildDoorTemplate(eng::Scene& scene, const char* name, int type, bool entrance, const Art& art) {
    GameObject* door = scene.CreateTemplate(name);
    door->tag = "MazePart";
    auto* sprite = door->AddComponent<eng::SpriteRenderer>();
    sprite->sprite = eng::Sprite::FromAtlas(art.textures[type], art.atlases[type],
                                            entrance ? DungeonArt::kEntrance : DungeonArt::kExit, {0.5f, 0.5f},
                                            DungeonArt::kPixelsPerUnit);
    // The picture has its door at the top; the exit's door is in the lower wall.
    sprite->flipX = sprite->flipY = !entrance;
    sprite->sortingOrder = kDoorOrder;
    const DoorLight& l = entrance ? kEntranceLight : kExitLight;
    auto* light = door->AddComponent<eng::Light2D>();
    light->color = l.color;
    light->radius = l.radius;
    light->intensity = l.intensity;
    return door;
}

// A torch: a flickering warm light, a flame of rising sparks riding with the torch.
GameObject* BuildTorchTemplate(eng::Scene& scene, const Art& art) {
    GameObject* torch = scene.CreateTemplate("torchTemplate");
    torch->tag = "MazePart";
    // Units: a little towards the camera, so the torch is never hidden by what lies on
    // the floor at z = 0.
    torch->transform().SetLocalPosition({0, 0, -0.1f});
    auto* sprite = torch->AddComponent<eng::SpriteRenderer>();
    sprite->sprite = WholeSprite(art.torch);
    sprite->sortingOrder = kTorchOrder;
    auto* light = torch->AddComponent<eng::Light2D>();
    light->color = Color(1.0f, 0.7f, 0.38f);
    light->radius = 3.0f;       // units: lights the door cell and a stretch of corridor
    light->intensity = 1.15f;   // a white-hot core right at the flame
    light->flicker = 0.28f;     // a dip of about a quarter: a live flame, not a strobe
    light->flickerSpeed = 7.0f; // dips per second, as a flame in a draught

    GameObject* flame = scene.CreateTemplate("Flame", &torch->transform());
    auto* fx = flame->AddComponent<eng::ParticleSystem>();
    fx->texture = art.glow;
    fx->blend = eng::BlendMode::Additive;
    fx->sortingOrder = kFlameOrder;
    eng::ParticleSettings& s = fx->settings;
    s.worldSpace = false;
    s.rateOverTime = 55;  // per second: a dense tongue of fire
    s.lifetimeMin = 0.3f;
    s.lifetimeMax = 0.6f;  // seconds
    s.speedMin = 0.25f;
    s.speedMax = 0.5f;  // units per second, upwards
    s.direction = 90;
    s.spread = 30;  // degrees
    s.sizeMin = 0.18f;
    s.sizeMax = 0.28f;  // units: about a quarter of a corridor
    s.sizeAtEnd = 0.3f;
    s.shapeRadius = 0.03f;
    s.startColor = Color::White();
    s.colorOverLife = {{0.0f, {1.0f, 0.95f, 0.7f, 0.95f}}, {0.35f, {1.0f, 0.6f, 0.18f, 0.8f}},
                       {1.0f, {0.7f, 0.12f, 0.02f, 0.0f}}};
    s.maxParticles = 48;
    return torch;
}

GameObject* BuildMazeParent(eng::Scene& scene, const Art& art) {
    GameObject* parent = scene.CreateObject("Maze");
    parent->tag = "Maze";
    parent->AddComponent<eng::MeshFilter>();
    auto* renderer = parent->AddComponent<eng::MeshRenderer>();
    renderer->sharedMaterial = art.walls[0];
    renderer->sortingOrder = kMazeOrder;
    parent->AddComponent<CombineMeshes>();
    return parent;
}

GameObject* BuildReverbZone(eng::Scene& scene) {
    GameObject* zone = scene.CreateObject("Reverb Zone");
    zone->AddComponent<eng::ReverbZone>()->SetPreset("stone corridor");
    return zone;
}

// The loading display: backdrop, rising embers, the bar in its track, the title. It hangs
// below the camera object, hidden until a level is built.
void BuildLoadingDisplay(eng::Scene& scene, MazeGenerator2d& gen, const Art& art) {
    GameObject* display = scene.CreateObject("Loading", &gen.transform());
    display->transform().SetLocalPosition({0, 0, kLoadingDistance});

    GameObject* backObject = scene.CreateObject("LoadingBack", &display->transform());
    backObject->transform().SetLocalScale(
        {kLoadingBackWidth / (art.loadingBack->width() / float(PropArt::kPixelsPerUnit)),
         kLoadingBackHeight / (art.loadingBack->height() / float(PropArt::kPixelsPerUnit)), 1});
    auto* back = backObject->AddComponent<eng::SpriteRenderer>();
    back->sprite = WholeSprite(art.loadingBack);
    back->sortingLayerName = kLoadingLayer;
    back->sortingOrder = kLoadingBackOrder;
    back->SetEnabled(false);

    GameObject* effectObject = scene.CreateObject("LoadingEffect", &display->transform());
    effectObject->transform().SetLocalPosition({0, -5.5f, 0});
    auto* fx = effectObject->AddComponent<eng::ParticleSystem>();
    fx->texture = art.glow;
    fx->blend = eng::BlendMode::Additive;
    fx->sortingLayerName = kLoadingLayer;
    fx->sortingOrder = kLoadingEffectOrder;
    eng::ParticleSettings& s = fx->settings;
    s.playOnAwake = false;
    s.rateOverTime = 22;  // embers per second rising from below the bar
    s.lifetimeMin = 3.0f;
    s.lifetimeMax = 5.5f;  // seconds: most reach the middle of the screen
    s.speedMin = 0.6f;
    s.speedMax = 1.4f;  // units per second
    s.direction = 90;
    s.spread = 25;  // degrees
    s.sizeMin = 0.12f;
    s.sizeMax = 0.3f;  // units: sparks, small beside the title
    s.sizeAtEnd = 0.4f;
    s.shapeRadius = 8.0f;  // units: the width of the view
    s.colorOverLife = {{0.0f, {1.0f, 0.7f, 0.3f, 0.0f}}, {0.15f, {1.0f, 0.65f, 0.25f, 0.8f}},
                       {1.0f, {0.8f, 0.2f, 0.05f, 0.0f}}};
    s.maxParticles = 120;

    // Both pictures are drawn at the density that makes the bar kLoadingBarLength long.
    const float barPixelsPerUnit = art.loadingBar->width() / kLoadingBarLength;
    GameObject* track = scene.CreateObject("LoadingTrack", &display->transform());
    track->transform().SetLocalPosition({0, kLoadingBarY, 0});
    auto* trackSprite = track->AddComponent<eng::SpriteRenderer>();
    trackSprite->sprite = WholeSprite(art.loadingTrack, {0.5f, 0.5f}, barPixelsPerUnit);
    trackSprite->sortingLayerName = kLoadingLayer;
    trackSprite->sortingOrder = kLoadingTrackOrder;

    // The bar grows from its left end: its pivot is there, and its x scale is the
    // progress. Its parent must be the whole display, which the generator switches.
    GameObject* line = scene.CreateObject("LoadingLine", &display->transform());
    line->transform().SetLocalPosition({-kLoadingBarLength * 0.5f, kLoadingBarY, 0});
    line->transform().SetLocalScale({0, 1, 1});
    auto* bar = line->AddComponent<eng::SpriteRenderer>();
    bar->sprite = WholeSprite(art.loadingBar, {0.0f, 0.5f}, barPixelsPerUnit);
    bar->sortingLayerName = kLoadingLayer;
    bar->sortingOrder = kLoadingBarOrder;

    // The loading label: named after its key, the language file gives its text.
    GameObject* title = scene.CreateObject("LoadingText", &display->transform());
    title->transform().SetLocalPosition({0, 1.0f, 0});
    auto* text = title->AddComponent<eng::TextMesh>();
    text->characterSize = 0.9f;  // units per em: a line that fills about a third of the width
    text->maxWidth = 12.0f;      // within the narrowest view    text->fontSize = 96;
    text->color = Color(1.0f, 0.82f, 0.45f);
    text->sortingLayerName = kLoadingLayer;
    text->sortingOrder = kLoadingBarOrder;

    // Turns in jumps while the level is carved, under the bar.
    GameObject* wheel = scene.CreateObject("LoadIndicator", &display->transform());
    wheel->transform().SetLocalPosition({0, kLoadingBarY - 1.1f, 0});
    auto* wheelSprite = wheel->AddComponent<eng::SpriteRenderer>();
    wheelSprite->sprite = BusyWheel(0.9f);
    wheelSprite->sortingLayerName = kLoadingLayer;
    wheelSprite->sortingOrder = kLoadingBarOrder;
    wheel->AddComponent<LoadIndicator>();

    display->SetActive(false);
    gen.back = back;
    gen.backEffect = fx;
    gen.loadingLine = line;
    gen.title = title;
}

}  // namespace

void BuildMazeTemplates(eng::Scene& scene, MazeGenerator2d& gen) {
    if (eng::Layers::LayerToName(kWallsLayer).empty()) eng::Layers::SetName(kWallsLayer, "Walls");
    const Art art = PaintArt();
    // The floor variant follows the row: each tile keeps its own floor.
    const auto rows = MazeTileTable::Rows();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) gen.*(rows[i].tile) = BuildTileTemplate(scene, rows[i], i, art);
    for (int type = 0; type < 3; ++type) {
        const DungeonTemplateRow& row = kDungeonTemplates[type];
        gen.*(row.walls) = art.walls[type];
        gen.*(row.enter) = BuildDoorTemplate(scene, row.enterName, type, true, art);
        gen.*(row.exit) = BuildDoorTemplate(scene, row.exitName, type, false, art);
    }
    gen.torchTemplate = BuildTorchTemplate(scene, art);
    gen.mazeParent = BuildMazeParent(scene, art);
    gen.reverb = BuildReverbZone(scene)->GetComponent<eng::ReverbZone>();
    BuildLoadingDisplay(scene, gen, art);
    // Fewer straight corridors make a livelier maze. No extra walls are knocked out:
    // that may open the outer wall and let the player walk off the map.
    gen.randomize = true;
    gen.cycling = false;
}

}  // namespace scene
