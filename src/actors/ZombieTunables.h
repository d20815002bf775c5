// Every number of the zombie: body, speeds, reach, timing, hearing, senses and voice.
#pragma once

#include "actors/PlayerTunables.h"
#include "engine/core/Math.h"

// Every number that decides how dangerous a zombie is, in one place, matched to the
// player's (PlayerTunables.h): the player walks at 3 units a second, a cell in a third of a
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

    // ---- Senses and steering (the behaviour's fixed rules) -----------------------------
    // Units: the sight and probe box, well under the 0.8-unit corridor: it looks down a
    // corridor without grazing its walls, yet is broad enough to meet a player off centre.
    static constexpr eng::Vec2 kProbeBox{0.3f, 0.3f};
    // Units: how far a wandering zombie sees, about three cells: the length of a typical
    // corridor, so it spots a player at the far end.
    static constexpr float kProbeLength = 3.0f;
    // Units, centre to hit point: a nearer wall blocks the direction; a wall further away
    // leaves it open, so the zombie goes on towards it and turns at a later decision.
    static constexpr float kBlockDistance = 0.7f;
    // Units: the line of sight kept while chasing, a little longer than the probe, so a
    // player who outruns a zombie by a cell is still followed until a turn hides them.
    static constexpr float kChaseRay = 4.0f;
    // 1/s: the share of the remaining arc the body turns per second of step time; a
    // little slower than the player, the shamble of a corpse.
    static constexpr float kTurnRate = 10.0f;
    // The decision period is drawn once per zombie in [checkTime, spread x checkTime], so
    // a horde does not decide in step.
    static constexpr float kPeriodSpread = 1.5f;
    // Seconds, whole: the gap between moans is drawn in [min, max], so a corridor with a
    // zombie is never silent for long and never a chorus.
    static constexpr int kMoanMin = 6;
    static constexpr int kMoanMax = 19;
    // Voice pitch range, one draw per zombie, so a horde is not a choir.
    static constexpr float kPitchMin = 0.7f;
    static constexpr float kPitchMax = 1.3f;
};

// The speeds make the zombie slower than the player yet a threat when chasing; these are
// relations between the two headers' numbers, so the compiler keeps them true.
namespace zombie_speeds {
constexpr float kWander = ZombieTunables::kSpeed / (ZombieTunables::kMass * ZombieTunables::kDrag);
constexpr float kChase = ZombieTunables::kAgressiveSpeed / (ZombieTunables::kMass * ZombieTunables::kDrag);
constexpr float kPlayer = PlayerTunables::kSpeed / (PlayerTunables::kMass * PlayerTunables::kDrag);
static_assert(kWander < 0.5f * kPlayer, "a wandering zombie is under half the player's pace");
static_assert(kChase > 0.6f * kPlayer, "a chasing zombie is a threat");
static_assert(kChase < kPlayer, "a player who runs gets away");
// Within reach before the bodies touch, and the same weight as the player.
static_assert(ZombieTunables::kAttackDistance > ZombieTunables::kRadius + PlayerTunables::kRadius,
              "the zombie strikes before the bodies touch");
static_assert(ZombieTunables::kMass == PlayerTunables::kMass, "neither shoves the other");
// A player who flees when the wind-up starts gets further by the blow than the zombie
// coasts after it stopped pushing (v / drag at most): the blow misses.
static_assert(kPlayer * ZombieTunables::kBlowTime > kChase / ZombieTunables::kDrag,
              "fleeing at the wind-up escapes the blow");
}  // namespace zombie_speeds
