// The starting scene of the game.
#include "scene/GameScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "game/Globals.h"
#include "platform/GameLayers.h"
#include "services/CapScreen.h"
#include "maze/MazeGenerator2d.h"
#include "scene/DungeonArt.h"
#include "scene/FlowSounds.h"
#include "scene/MadeAhead.h"
#include "scene/MazeTemplates.h"
#include "scene/MenuOverlayScene.h"
#include "scene/MenuScene.h"
#include "scene/PlayerArt.h"
#include "scene/PlayerScene.h"
#include "scene/PlayerSounds.h"
#include "scene/PromoScene.h"
#include "scene/ServicesScene.h"
#include "scene/ZombieArt.h"
#include "scene/ZombieSounds.h"
#include "scene/ZombieTemplate.h"
#include "text/Localizer.h"
#include "ui/Menu2D.h"
#include "ui/UiElement.h"

namespace scene {

// Builds the starting scene, optionally after a head start on its pictures and sounds.
// PrepareGameScene only starts background work; BuildGameScene then names the layers, puts the
// maze, player and flow on the camera object, and adds the menu object with its overlays. Later
// steps use what earlier ones return, so the order of the calls matters.
void SetupLayers() {
    eng::Layers::SetName(layers::kWalls, "Walls");
    eng::Layers::SetName(layers::kControls, "Controls");
    eng::Layers::SetName(layers::kPlayer, "Player");
    eng::Layers::SetName(layers::kEnemy, "Enemy");
}

eng::GameObject* BuildMainCamera(eng::Scene& scene) {
    eng::GameObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().SetLocalPosition({0, 0, -10});
    cameraObject->AddComponent<eng::Camera>();
    return cameraObject;
}

void PrepareGameScene(bool audible, bool drawn) {
    // In the order the builders below take them, so that with a single worker the first
    // wanted is the first made; the long loops last, as nothing needs them before the
    // first frame (the music) or the first level (the ambience). Unheard, no sound is
    // made here: a short one is made only if something asks for it (see SoundClip);
    // undrawn, no picture is painted ahead: each is made when first drawn or read. The atlases
    // go piece by piece, so that the workers share each of them.
    SoundsHeard() = audible;
    eng::Texture::SetPaintAhead(drawn);
    if (drawn) {
        DungeonArt::Ahead(0).Start();
        ZombieArt::Ahead().Start();
    }
    if (audible) {
        MadeAhead<&ZombieSounds::Growl>().Start();
        MadeAhead<&ZombieSounds::Moan>().Start();
    }
    if (drawn) {
        PlayerArt::Ahead().Start();
        // The other dungeon looks are first shown with a level of their kind.
        for (int type = 1; type < 3; ++type) DungeonArt::Ahead(type).Start();
    }
    if (!audible) return;
    using P = PlayerSounds;
    MadeAhead<&P::Shot>().Start();
    MadeAhead<&P::NoAmmo>().Start();
    MadeAhead<&P::Footsteps>().Start();
    MadeAhead<&P::Pickup>().Start();
    MadeAhead<&P::KeyTaken>().Start();
    MadeAhead<&P::DoorOpen>().Start();
    MadeAhead<&P::DoorClose>().Start();
    MadeAhead<&P::PlayerDead>().Start();
    MadeAhead<&P::DeadMusic>().Start();
    MakeLongLoopsAhead();
}

void BuildGameScene(eng::Engine& engine) {
    // Comes first so that the layer names exist before any builder runs.
    SetupLayers();
    auto& scene = engine.scene();

    eng::GameObject* cameraObject = BuildMainCamera(scene);
    // BuildMazeTemplates takes the generator by reference, so the component has to exist before
    // the templates are made.
    auto* maze = cameraObject->AddComponent<MazeGenerator2d>();
    BuildMazeTemplates(scene, *maze);
    maze->zombie = BuildZombieTemplate(scene);
    BuildPlayerScene(*cameraObject);
    SetupPlayerCollisions();
    FlowSceneParts flow = BuildFlowScene(*cameraObject);

    eng::GameObject* menu = scene.CreateObject("Menu");
    menu->AddComponent<Globals>();
    menu->AddComponent<CapScreen>();
    auto* localizer = menu->AddComponent<Localizer>();
    localizer->defaultLang = {"English", "lang/English.txt"};
    // Reads maze->title as it stands now, so whatever sets it has to run earlier in this function.
    localizer->ldg = maze->title;
    // The name doubles as the file name: "French" gives lang/French.txt. A new language needs an
    // entry here and a file spelled the same way.
    for (const char* name : {"English", "Chinese", "Japanese", "Korean", "French", "Russian", "German", "Arabic"})
        localizer->langs.push_back({name, std::string("lang/") + name + ".txt"});
    MenuOverlayParts overlays = BuildMenuOverlays(*menu);
    // Needs parts of both the flow and the overlays, so it follows both. The menu, its m_MoreGame
    // and menuGUI are dereferenced unchecked and must not be null.
    BuildPromo(*menu, overlays.menu->m_MoreGame->gameObject(), *flow.menuGUI, flow.moreGameButton);
    BuildServices(scene);
}

}  // namespace scene
