// The player's part of the game scene, wired into the controller and the maze placement.
#pragma once

namespace eng {
class GameObject;
}

namespace scene {

// Builds onto the main camera object. Adds `Control2D` (disabled: the maze placement
// enables it when it hands a level over) unless one is there, and the level's darkness.
// Fills in the item, key and (when unset) zombie templates of the `MazeGenerator2d`
// beside it, when there is one. Call after SetupLayers and after the generator has been
// added; `BuildFlowScene` afterwards wires the menu music, ambience and click into the
// controller. Sets the collision rules of SetupPlayerCollisions itself.
void BuildPlayerScene(eng::GameObject& cameraObject);

// Layers: on-screen controls (9) touch nothing; flares ("Ignore Raycast", 2) bounce off
// walls only; the player (10), zombies and items (11) and walls (8) meet as usual; the
// menu and dialog buttons ("Default", 0) are only tapped, never bumped into.
void SetupPlayerCollisions();

}  // namespace scene
