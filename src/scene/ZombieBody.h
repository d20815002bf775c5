// The zombie's physical body: a damped round body that its steering turns.
#pragma once

namespace eng {
class GameObject;
}

namespace scene {

// Adds the body and the round collider with the zombie tunables (ZombieTemplate.h).
// Kept apart from the pictures so that physics and drawing code never meet in one file.
void AddZombieBody(eng::GameObject& zombie);

// Zombies walk through one another. Their probes see only walls and the player, so two
// that met head-on in a corridor would push against each other for ever, each keeping
// its way open; several also start on one cell. Needs the layer names (SetupLayers).
void SetupZombieCollisions();

}  // namespace scene
