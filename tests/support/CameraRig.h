// The game's main camera, made by the scene's own function, for fixtures that put the
// game's behaviours on it.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "scene/GameScene.h"

namespace testing_support {

struct CameraRig {
    eng::GameObject* object = nullptr;
    eng::Camera* camera = nullptr;
};

inline CameraRig MakeCameraRig(eng::Scene& scene) {
    CameraRig rig;
    rig.object = scene::BuildMainCamera(scene);
    rig.camera = rig.object->GetComponent<eng::Camera>();
    return rig;
}

}  // namespace testing_support
