// The zombie's physical body: a damped round body that its steering turns.
#pragma once

namespace eng {
class GameObject;
}

namespace scene {

// Adds the body and the round collider with the zombie tunables (ZombieTemplate.h).
// Kept apart from the pictures so that physics and drawing code never meet in one file.
void AddZombieBody(eng::GameObject& zombie);

}  // namespace scene
