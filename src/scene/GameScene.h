// Builds the game's scene: the objects, their names, tags, layers and templates.
#pragma once

namespace eng {
class Engine;
}

namespace scene {

// Names the physics layers the game uses.
void SetupLayers();
// Creates every object of the starting scene. Creation handlers run at StartScene.
void BuildGameScene(eng::Engine& engine);

}  // namespace scene
