// The zombie template: body, layer, tag, clips, looks and voice; its numbers are ZombieTunables.
#pragma once

#include "actors/ZombieTunables.h"
#include "engine/anim/AnimationClip.h"

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace scene {

// The template named "zombie" (after the generator's field that holds it), kept outside
// the scene; copies are "zombie(Clone)". Also lets zombies pass through one another
// (SetupZombieCollisions). Needs the layer names (SetupLayers) first.
eng::GameObject* BuildZombieTemplate(eng::Scene& scene);

// Arms swaying and head rolling, looped.
eng::AnimationClip ZombieWalkClip();
// Wind-up, blow (the event "Attack" at kBlowTime) and recovery, once.
eng::AnimationClip ZombieAttackClip();

}  // namespace scene
