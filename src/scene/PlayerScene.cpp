// The player's part of the game scene, wired into the controller and the maze placement.
#include "scene/PlayerScene.h"

#include "actors/Control2D.h"
#include "actors/PlayerTunables.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Lighting2D.h"
#include "maze/MazeGenerator2d.h"
#include "platform/GameLayers.h"
#include "scene/ControlsScene.h"
#include "scene/ItemTemplates.h"
#include "scene/MadeAhead.h"
#include "scene/PlayerArt.h"
#include "scene/PlayerSounds.h"
#include "scene/PlayerTemplates.h"
#include "scene/ZombieTemplate.h"

namespace scene {
namespace {

constexpr int kControlsLayer = layers::kControls;
constexpr int kPlayerLayer = layers::kPlayer;
constexpr int kEnemyLayer = layers::kEnemy;
// Outside every light the maze keeps this share of black: enough dark that a torch or a
// flare matters, enough left that the walls just beyond the light read as shapes.
constexpr float kDarkness = 0.9f;
// What is left is moonlight-blue, so the warm lights stand out against it.
constexpr eng::Color kAmbient{0.55f, 0.62f, 0.9f, 1};

eng::AudioSource* AddSource(eng::GameObject& o, std::shared_ptr<const eng::AudioClip> clip, float volume,
                            bool loop = false) {
    auto* s = o.AddComponent<eng::AudioSource>();
    s->clip = std::move(clip);
    s->volume = volume;
    s->loop = loop;
    return s;
}

// The clip of a recipe, synthesised ahead when the start asked for it.
template <auto Recipe>
std::shared_ptr<const eng::AudioClip> Made(const char* name) {
    return SoundClip<Recipe>(name);
}

void AddSounds(eng::GameObject& camera, Control2DWiring& w) {
    using P = PlayerSounds;
    w.fire = AddSource(camera, Made<&P::Shot>("fire"), 0.9f);
    w.noammo = AddSource(camera, Made<&P::NoAmmo>("noammo"), 0.8f);
    w.running = AddSource(camera, Made<&P::Footsteps>("running"), 0.55f, true);
    w.pickUpSound = AddSource(camera, Made<&P::Pickup>("pickUpSound"), 0.8f);
    w.keySound = AddSource(camera, Made<&P::KeyTaken>("keySound"), 0.85f);
    w.doorOpen = AddSource(camera, Made<&P::DoorOpen>("doorOpen"), 0.9f);
    w.doorClose = AddSource(camera, Made<&P::DoorClose>("doorClose"), 0.8f);
    w.playerDeadSound = AddSource(camera, Made<&P::PlayerDead>("playerDeadSound"), 0.9f);
    eng::AudioSource* dirge = AddSource(camera, Made<&P::DeadMusic>("playerDeadMusic"), 0.7f);
    dirge->bypassReverbZones = true;  // music, not a sound of the dungeon
    w.playerDeadMusic = dirge;
}

}  // namespace

void SetupPlayerCollisions() {
    for (int layer = 0; layer < eng::Layers::kCount; ++layer) eng::Physics2D::IgnoreLayerCollision(kControlsLayer, layer);
    eng::Physics2D::IgnoreLayerCollision(eng::Layers::kIgnoreRaycast, kPlayerLayer);
    eng::Physics2D::IgnoreLayerCollision(eng::Layers::kIgnoreRaycast, kEnemyLayer);
    eng::Physics2D::IgnoreLayerCollision(eng::Layers::kIgnoreRaycast, eng::Layers::kIgnoreRaycast);
    // The menu and the dialogs are buttons on "Default" that wait off screen and follow the
    // camera through the maze: taps find them, but nothing may bump into them.
    for (int layer = 0; layer < eng::Layers::kCount; ++layer)
        eng::Physics2D::IgnoreLayerCollision(eng::Layers::kDefault, layer);
}

void BuildPlayerScene(eng::GameObject& camera) {
    eng::Scene& scene = camera.scene();
    SetupPlayerCollisions();
    Control2D* pc = camera.GetComponent<Control2D>();
    if (!pc) pc = camera.AddComponent<Control2D>();
    pc->SetEnabled(false);
    pc->speed = PlayerTunables::kSpeed;
    pc->cameraSmooth = PlayerTunables::kCameraSmooth;

    auto art = PlayerArt::Make();
    PlayerTemplates templates = BuildPlayerTemplates(scene, *art);
    Control2DWiring wiring = pc->wiring();
    wiring.playerTemplate = templates.player;
    wiring.lightRocket = templates.flare;
    wiring.mark = templates.mark;
    wiring.flyTextTemplate = templates.flyText;
    wiring.deathSplat = templates.blood;

    ControlsParts controls = BuildControls(camera, *art);
    wiring.control = controls.pad;
    wiring.actionBtnLeft = controls.actionLeft;
    wiring.actionBtnRight = controls.actionRight;
    wiring.menuBtn = controls.menuButton;
    wiring.buble = controls.buble;
    wiring.keyIcon = controls.keyIcon;

    AddSounds(camera, wiring);
    pc->Wire(wiring);

    // The dark of the dungeon, on while a level is in play (the controller switches it).
    auto* dark = camera.GetComponent<eng::Lighting2D>();
    if (!dark) dark = camera.AddComponent<eng::Lighting2D>();
    dark->darkness = kDarkness;
    dark->ambientColor = kAmbient;
    dark->SetEnabled(false);

    if (auto* maze = camera.GetComponent<MazeGenerator2d>()) {
        ItemTemplatesParts items = BuildItemTemplates(scene, *art);
        maze->itemTemplates.clear();
        for (eng::GameObject* item : items.items) maze->itemTemplates.push_back(item);
        maze->keyTemplate = items.key;
        // The zombies the placement scatters, unless the scene has given it some already.
        if (!maze->zombie) maze->zombie = BuildZombieTemplate(scene);
    }
}

}  // namespace scene
