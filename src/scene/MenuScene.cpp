// The main menu: background, title, the seven scene buttons, and the flow's sounds.
#include "scene/MenuScene.h"

#include "actors/Control2D.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/MainControl.h"
#include "maze/MazeGenerator2d.h"
#include "scene/DialogScene.h"
#include "scene/FlowSounds.h"
#include "scene/FlowWidgets.h"

namespace scene {
namespace {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

// Depths from the camera (world units along the view): dialogs nearest, so that a tap
// where a dialog covers a menu button or an on-screen control reaches the dialog; the
// menu behind the controls, which it never shares the screen with.
constexpr float kDialogDepth = -1.0f;
constexpr float kTitleDepth = 0.5f;
constexpr float kMenuDepth = 1.0f;
// The backdrop fills views up to 24 units wide (21:9 at a half height of 5) and exactly
// the view's 10 units of height: moved up by 10 for play, it must leave no edge in view.
constexpr Vec2 kBackdrop{24.0f, 10.0f};

GameObject* BuildMenuButtons(GameObject& menu) {
    constexpr int o = kMenuOrder + 2;
    MakeButton(menu, "ButtonPlay", "PlayText", {0, 1.2f, 0}, {4.6f, 1.2f}, PlateStyle::Gold, o, 0.6f);
    // Wide enough for the longest caption of the nine languages ("Créer un labyrinthe").
    const Vec2 wide{5.0f, 0.95f};
    MakeButton(menu, "ButtonSet", "CreateMazeText", {0, -0.25f, 0}, wide, PlateStyle::Stone, o);
    MakeButton(menu, "ButtonSettings", "SettingsText", {0, -1.4f, 0}, wide, PlateStyle::Stone, o);
    MakeButton(menu, "ButtonTop", "LeaderboardText", {0, -2.55f, 0}, wide, PlateStyle::Stone, o);
    const Vec2 small{2.8f, 0.72f};
    MakeButton(menu, "ButtonQuit", "QuitText", {-3.2f, -4.0f, 0}, small, PlateStyle::Stone, o, 0.34f);
    // Opens our page in the store; "MoreGameButton" opens the more-games page.
    MakeButton(menu, "ButtonMoreGame", "StoreGamesText", {0, -4.0f, 0}, small, PlateStyle::Stone, o, 0.34f);
    MakeButton(menu, "ButtonRateGame", "RateText", {3.2f, -4.0f, 0}, small, PlateStyle::Stone, o, 0.34f);
    // Top right, clear of the title; inside a 4:3 view (half width 6.67).
    GameObject* more = MakeButton(menu, "MoreGameButton", "MoreGamesText", {5.0f, 4.2f, 0}, small, PlateStyle::Gold, o, 0.34f);
    more->SetActive(false);
    return more;
}

// Embers fanning up from the bottom edge of the menu, like sparks from a fire below. They
// are born on that edge only: in play the menu sits 10 units up, so every ember is then
// born above the view and rises away from it.
eng::ParticleSystem* BuildEmbers(GameObject& menu) {
    GameObject* o = menu.scene().CreateObject("MenuParticles", &menu.transform());
    o->transform().SetLocalPosition({0, -4.95f, 0.2f});
    auto* p = o->AddComponent<eng::ParticleSystem>();
    p->sortingLayerName = "Foreground";
    p->sortingOrder = kMenuOrder + 1;
    p->blend = eng::BlendMode::Additive;
    eng::ParticleSettings& s = p->settings;
    s.rateOverTime = 6;           // per second: a few at a time, never a shower
    s.lifetimeMin = 5, s.lifetimeMax = 8;   // seconds: long enough to cross the screen
    s.speedMin = 0.8f, s.speedMax = 1.8f;   // units per second
    s.sizeMin = 0.05f, s.sizeMax = 0.14f;
    s.sizeAtEnd = 0.3f;
    s.startColor = eng::Color(1.0f, 0.6f, 0.25f, 0.8f);
    s.colorOverLife = {{0, eng::Color(1, 1, 1, 0)}, {0.15f, eng::Color::White()}, {1, eng::Color(1, 0.4f, 0.2f, 0)}};
    s.shapeRadius = 0.05f;        // units: one spot, see above
    s.direction = 90;
    s.spread = 110;               // degrees: a wide fan across the whole menu
    s.maxParticles = 80;
    s.worldSpace = false;         // they leave with the menu when it moves away
    return p;
}

GameObject* BuildTitle(GameObject& menu) {
    GameObject* title = menu.scene().CreateObject("Title", &menu.transform());
    title->transform().SetLocalPosition({0, 3.35f, kTitleDepth - kMenuDepth});
    MakeLabel(*title, "TitleText", {0, 0, 0}, 1.15f, kTextTitle, kMenuOrder + 5);
    MakePicture(*title, "TitleRule", TitleRule(7.0f), {0, -0.72f, 0}, kMenuOrder + 5);
    return title;
}

eng::AudioSource* AddSource(GameObject& camera, std::shared_ptr<const eng::AudioClip> clip, bool loop, float volume) {
    auto* s = camera.AddComponent<eng::AudioSource>();
    s->clip = std::move(clip);
    s->loop = loop;
    s->volume = volume;
    return s;
}

}  // namespace

FlowSceneParts BuildFlowScene(GameObject& camera) {
    eng::Scene& scene = camera.scene();
    FlowSceneParts parts;
    MainControl* mc = camera.AddComponent<MainControl>();
    parts.control = mc;

    // Sounds: the music and the click stay out of the dungeon's reverb; the ambience is in it.
    parts.music = AddSource(camera, MenuMusicClip(), true, 0.7f);
    parts.music->bypassReverbZones = true;
    parts.ambient = AddSource(camera, LevelAmbienceClip(), true, 0.8f);
    parts.click = AddSource(camera, ClickClip(), false, 0.9f);
    parts.click->bypassReverbZones = true;
    mc->clickSound = parts.click;

    // Dialogs first: a scripted tap on a name that a dialog shares with the menu finds the
    // dialog's button while the dialog is in view.
    GameObject* anchor = scene.CreateObject("DialogAnchor", &camera.transform());
    anchor->transform().SetLocalPosition({0, 0, kDialogDepth});
    BuildDialogs(*anchor, *mc);

    GameObject* menu = scene.CreateObject("MenuGUI", &camera.transform());
    menu->transform().SetLocalPosition({0, 0, kMenuDepth});
    parts.menuGUI = menu;
    mc->menuGUI = menu;
    // The title leaves with the menu; the loading display has its own.
    parts.title = BuildTitle(*menu);
    mc->title = parts.title;
    GameObject* back = MakePicture(*menu, "BackSprite", MenuBackground(kBackdrop), {0, 0, 0.5f}, kMenuOrder);
    mc->backSprite = back->GetComponent<eng::SpriteRenderer>();
    mc->menuParticles = BuildEmbers(*menu);
    parts.moreGameButton = BuildMenuButtons(*menu);
    // The player's standing, top left, clear of the title and of the more-games button,
    // and under the ad banner's band (up to a tenth of the screen's height on long phones).
    eng::TextMesh* gold = MakeLabel(*menu, "MenuGoldText", {-6.2f, 3.7f, 0}, 0.46f, kTextTitle, kMenuOrder + 5,
                                    eng::TextAnchor::MiddleLeft);
    gold->maxWidth = 4.0f;
    mc->menuGoldText = &gold->gameObject();
    eng::TextMesh* level = MakeLabel(*menu, "MenuLevelText", {-6.2f, 3.1f, 0}, 0.46f, kTextLight, kMenuOrder + 5,
                                     eng::TextAnchor::MiddleLeft);
    level->maxWidth = 4.0f;
    mc->menuLevelText = &level->gameObject();

    // Moved down with every return to the main screen; holds nothing of its own.
    mc->controlGUI = scene.CreateObject("ControlGUI", &camera.transform());

    if (auto* pc = camera.GetComponent<Control2D>()) {
        Control2DWiring wiring = pc->wiring();
        if (!wiring.music) wiring.music = parts.music;
        if (!wiring.ambient) wiring.ambient = parts.ambient;
        if (!wiring.clickSound) wiring.clickSound = parts.click;
        pc->Wire(wiring);
    }
    if (auto* maze = camera.GetComponent<MazeGenerator2d>()) mc->mazeGenScript = maze;
    return parts;
}

}  // namespace scene
