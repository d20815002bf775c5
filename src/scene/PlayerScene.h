// The player's part of the game scene: the controller, its templates, the on-screen
// controls and counters, the items and key of the maze placement, the sounds of play and
// the collision rules between the layers.
#pragma once

namespace eng {
class GameObject;
}

namespace scene {

// Builds onto the main camera object. Adds `Control2D` (disabled: the maze placement
// enables it when it hands a level over) unless one is there, and fills in the item and
// key templates of the `MazeGenerator2d` beside it when there is one. Call after
// SetupLayers and after the generator has been added; `BuildFlowScene` afterwards wires
// the menu music, ambience and click into the controller.
void BuildPlayerScene(eng::GameObject& cameraObject);

// Layers: on-screen controls (9) touch nothing; flares ("Ignore Raycast", 2) bounce off
// walls only; the player (10), zombies and items (11) and walls (8) meet as usual.
void SetupPlayerCollisions();

}  // namespace scene
