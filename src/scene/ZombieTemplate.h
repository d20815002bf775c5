// The zombie template: body, layer, tag, clips, looks, voice and the zombie's tunables.
#pragma once

#include "engine/anim/AnimationClip.h"

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace scene {

// Every number that decides how dangerous a zombie is, in one place, matched to the
// player's (PlayerTuning.h): the player walks at 3 units a second, a cell in a third of a
// second. Speeds settle where force = mass x drag x speed.
struct ZombieTunables {
    // kg. As heavy as the player: a zombie neither shoves the player aside nor is
    // pushed back by a walk into it.
    static constexpr float kMass = 1.0f;
    // 1/s. Reaches its speed in a few tenths of a second and coasts only about a third
    // of a unit once it stops pushing to strike, so a blow is never a slide into the
    // player.
    static constexpr float kDrag = 7.0f;
    // N, the force per physics step while wandering: settles at 1.0 unit/s, a third of the
    // player's pace, so a player can walk past a wandering zombie's side passage.
    static constexpr float kSpeed = 7.0f;
    // N, the force per physics step while chasing: settles at 2.4 units/s, 80 % of the player.
    // It closes in on a player who hesitates, turns into a dead end or stops to shoot,
    // yet a player who runs away gains 0.6 units every second.
    static constexpr float kAgressiveSpeed = 16.8f;
    // Units, centre to centre. The zombie and the player (radius 0.27) touch at 0.57: the
    // zombie stops just short and swings, and a player who steps back leaves its reach.
    static constexpr float kAttackDistance = 0.75f;
    // Seconds between decisions (drawn up to 1.5 times this per zombie): at 1 unit/s a
    // zombie moves half a cell per decision, so it notices most side passages it passes,
    // and it sees a player stepping into its corridor within three quarters of a second.
    static constexpr float kCheckTime = 0.5f;
    // Units. A round body 0.6 across in a corridor 0.8 wide between the walls: it passes
    // every corridor and slides round corners, a little broader than the player.
    static constexpr float kRadius = 0.3f;
    // Seconds into "ZombieAttack" at which the blow lands: the wind-up is the warning a
    // player gets; at 3 units/s a player who flees at its start is a unit away by then.
    static constexpr float kBlowTime = 0.35f;
    // Seconds: the whole strike, wind-up, blow and recovery.
    static constexpr float kAttackLength = 0.7f;
    // Seconds: one shambling step cycle, two swings of the arms.
    static constexpr float kWalkLength = 1.0f;
    // World units: moans fade between these distances from the listener, so a zombie
    // two corridors away is a distant groan and one beside the player is loud.
    static constexpr float kHearMin = 1.5f;
    static constexpr float kHearMax = 10.0f;
};

// The template named "zombie" (after the generator's field that holds it), kept outside
// the scene; copies are "zombie(Clone)". Also lets zombies pass through one another
// (SetupZombieCollisions). Needs the layer names (SetupLayers) first.
eng::GameObject* BuildZombieTemplate(eng::Scene& scene);

// Arms swaying and head rolling, looped.
eng::AnimationClip ZombieWalkClip();
// Wind-up, blow (the event "Attack" at kBlowTime) and recovery, once.
eng::AnimationClip ZombieAttackClip();

}  // namespace scene
