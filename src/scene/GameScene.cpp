// The starting scene of the game.
#include "scene/GameScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "game/Globals.h"
#include "services/AdSettings.h"
#include "services/AdmobScript.h"
#include "services/CapScreen.h"
#include "services/NotificationsScript.h"
#include "services/Promo.h"
#include "services/TalkingDataScript.h"
#include "maze/MazeGenerator2d.h"
#include "scene/MazeTemplates.h"
#include "scene/MenuOverlayScene.h"
#include "scene/MenuScene.h"
#include "scene/PlayerScene.h"
#include "scene/ZombieTemplate.h"
#include "text/Localizer.h"

namespace scene {

void SetupLayers() {
    eng::Layers::SetName(8, "Walls");
    eng::Layers::SetName(9, "Controls");
    eng::Layers::SetName(10, "Player");
    eng::Layers::SetName(11, "Enemy");
}

void BuildServices(eng::Scene& scene) {
    const AdSettings& ids = AdSettings::Get();
    auto* ads = scene.CreateObject("Admob")->AddComponent<AdmobScript>();
    ads->appId = ids.appId;
    ads->adBarUnitId = ids.adBarUnitId;
    ads->adInterstitialUnitId = ids.adInterstitialUnitId;
    ads->adRewardVideoUnitId = ids.adRewardVideoUnitId;
    scene.CreateObject("Promo")->AddComponent<Promo>();
    scene.CreateObject("Notifications")->AddComponent<NotificationsScript>();
    scene.CreateObject("TalkingData")->AddComponent<TalkingDataScript>()->productId = ids.analyticsProductId;
}

void BuildGameScene(eng::Engine& engine) {
    SetupLayers();
    auto& scene = engine.scene();

    eng::GameObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().SetLocalPosition({0, 0, -10});
    cameraObject->AddComponent<eng::Camera>();
    auto* maze = cameraObject->AddComponent<MazeGenerator2d>();
    BuildMazeTemplates(scene, *maze);
    maze->zombie = BuildZombieTemplate(scene);
    BuildPlayerScene(*cameraObject);
    SetupPlayerCollisions();
    BuildFlowScene(*cameraObject);

    eng::GameObject* menu = scene.CreateObject("Menu");
    menu->AddComponent<Globals>();
    menu->AddComponent<CapScreen>();
    auto* localizer = menu->AddComponent<Localizer>();
    localizer->defaultLang = {"English", "lang/English.txt"};
    localizer->ldg = maze->title;
    for (const char* name : {"English", "Chinese", "Japanese", "Korean", "French", "Russian", "German", "Arabic"})
        localizer->langs.push_back({name, std::string("lang/") + name + ".txt"});
    BuildMenuOverlays(*menu);
    BuildServices(scene);
}

}  // namespace scene
