// Builds the game's scene: the objects, their names, tags, layers and templates.
#pragma once

namespace eng {
class Engine;
class Scene;
}

namespace scene {

// Names the physics layers the game uses.
void SetupLayers();
// The ad component, its front end, the reminders and the analytics session.
void BuildServices(eng::Scene& scene);
// Creates every object of the starting scene. Creation handlers run at StartScene.
void BuildGameScene(eng::Engine& engine);

}  // namespace scene
