// Builds the game's scene: the objects, their names, tags, layers and templates.
#pragma once

namespace eng {
class Engine;
class GameObject;
class Scene;
}  // namespace eng

namespace scene {

// Names the physics layers the game uses.
void SetupLayers();
// The main camera: "Main Camera", tagged "MainCamera", ten units in front of the maze,
// with its camera. The flow controller, the player controller and the maze generator go
// onto this object.
eng::GameObject* BuildMainCamera(eng::Scene& scene);
// Starts painting the scene's atlases and synthesising its sounds on worker threads, so
// that they are made by the time they are first drawn or heard: call it as early as the
// start allows (the window opens meanwhile). `audible`: the sound will be heard, so the
// sounds are worth making too, the long music and ambience loops included; unheard, a
// sound is made only when something asks for it. `drawn`: frames will be drawn, so the
// atlases are worth painting; undrawn, each is painted only if read. Without this call
// the pictures and sounds are made where first needed; they are the same either way.
void PrepareGameScene(bool audible, bool drawn = true);
// Creates every object of the starting scene. Creation handlers run at StartScene.
void BuildGameScene(eng::Engine& engine);

}  // namespace scene
