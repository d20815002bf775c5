// The main menu and the flow controller's part of the scene: title, menu buttons, dialogs,
// menu music, click and level ambience.
#pragma once

#include "engine/core/GameObject.h"

namespace eng {
class AudioSource;
}
class MainControl;

namespace scene {

struct FlowSceneParts {
    MainControl* control = nullptr;
    eng::AudioSource* music = nullptr;
    eng::AudioSource* ambient = nullptr;
    eng::AudioSource* click = nullptr;
    // The title, part of the menu layer.
    eng::GameObject* title = nullptr;
    eng::GameObject* menuGUI = nullptr;
    // The more-games button (`m_MoreGameBtn`): off until a catalogue has loaded.
    eng::GameObject* moreGameButton = nullptr;
};

// Builds everything under the main camera object and adds `MainControl` to it. Call it
// after the camera has its `Control2D` and `MazeGenerator2d`: the controller's sounds
// (`music`, `ambient`, `clickSound`), when still unset, and the generator are wired here.
FlowSceneParts BuildFlowScene(eng::GameObject& cameraObject);

}  // namespace scene
