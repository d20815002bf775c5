// Every number of the player: body, pace, view, input, supplies, gold, exit and death.
#pragma once

#include "engine/core/Math.h"

struct PlayerTunables {
    // ---- Body and pace (the player template and the scene builder set these) ----------
    // kg. The body's mass; the zombies weigh the same, so neither shoves the other.
    static constexpr float kMass = 1.0f;
    // 1/s. Linear drag: each step v *= 1 / (1 + step x drag). High, so the player
    // reaches full pace within a quarter of a second and, when the finger lifts, coasts
    // only v / drag = a quarter of a unit: stops cleanly inside the cell, never slides
    // into the next one.
    static constexpr float kDrag = 12.0f;
    // N. The force per physics step at full input (`speed`). Settles at
    // speed / (mass x drag) = 3 units a second: a cell in a third of a second, the pace
    // of the footsteps, fast enough that crossing a 60-cell maze stays a walk, not a trek,
    // and a little ahead of a chasing zombie (2.4 units a second).
    static constexpr float kSpeed = 36.0f;
    // 1/s. Spins from brushing a wall die out at once; the facing comes from
    // MoveRotation every step anyway.
    static constexpr float kAngularDrag = 20.0f;
    // Units. A round body 0.54 across in a corridor 0.8 wide between the walls: it passes
    // every corridor and slides round corners instead of catching on them.
    static constexpr float kRadius = 0.27f;
    // 1/s, the share of the remaining arc the facing turns per second of physics time:
    // a quarter turn is mostly done in a tenth of a second, so the sprite never lags a
    // change of direction by a visible step.
    static constexpr float kTurnRate = 12.0f;

    // ---- View ------------------------------------------------------------------------
    // Units per second of the camera's follow factor (`cameraSmooth`). The view trails
    // the player by pace / smooth = half a unit while walking and settles in about half
    // a second after a stop: steady, but never leaving the player near an edge.
    static constexpr float kCameraSmooth = 6.0f;
    // Units. How far the player's own light reaches: two cells and a half, enough to see
    // the next turning, not enough to see a zombie coming from far down a corridor.
    static constexpr float kLightRadius = 2.6f;

    // ---- Tilt steering ---------------------------------------------------------------
    // g, per axis. Below this the phone reads as lying flat: hands never hold it still
    // enough for a true zero.
    static constexpr float kTiltDeadZone = 0.05f;
    // Dimensionless. Tilt is scaled so that 0.1 g already gives full force: a small,
    // comfortable tilt walks at full pace.
    static constexpr float kTiltGain = 10.0f;

    // ---- Taps --------------------------------------------------------------------------
    // Units, the length of the probe for the on-screen control under a tap. The probe has
    // no direction, so it tests the point alone; the length only has to be positive.
    static constexpr float kTapProbeLength = 100.0f;

    // ---- Supplies at a level's start (generated levels; hand-made ones bring their own)
    // Shots. Every level starts with a full clip; ammunition pickups never raise it beyond.
    static constexpr int kFullAmmo = 6;
    // Cells a side per flare: a 6-cell maze has none, a 60-cell one four.
    static constexpr int kCellsPerFlare = 15;
    // Marks per cell a side, rounded: enough to mark the turnings of a long way back.
    static constexpr float kMarksPerCell = 0.3f;

    // ---- Gold --------------------------------------------------------------------------
    // A find is worth round(size x size x kGoldPerArea) times its draw, so big mazes pay
    // more; draws are whole numbers in [min, max).
    static constexpr double kGoldPerArea = 0.5;
    static constexpr int kGoldDrawMin = 1;
    static constexpr int kGoldDrawMax = 7;
    // Ammunition found with a full clip turns into gold with a smaller draw.
    static constexpr int kAmmoGoldDrawMax = 5;
    // Zombies. Above this many the find is multiplied by a crowd factor; a gold find's
    // factor is the zombie count less kGoldCrowdBase, an ammunition find's the count.
    static constexpr int kCrowdFrom = 7;
    static constexpr int kGoldCrowdBase = 6;
    // A key level pays half as much again: the key has to be found first.
    static constexpr double kKeyBonus = 1.5;
    // The find is divided by round(marks x kMarkShare + 1): a level with more help pays less.
    static constexpr double kMarkShare = 0.5;

    // ---- Exit ---------------------------------------------------------------------------
    // Seconds between exit tests (`recalc`): the test is a distance and a few flags, and
    // the exit's door sound and dialog need no frame's precision; a player who walks
    // through the exit without stopping may cross it between two tests.
    static constexpr float kExitCheckPeriod = 0.5f;
    // Units from the exit's centre within which the level is done: inside the exit cell.
    static constexpr float kExitReach = 0.45f;
    // Units away from the exit after which the "key needed" hint may show again.
    static constexpr float kKeyHintRearm = 3.0f;

    // ---- Hint bubbles ---------------------------------------------------------------------
    // Seconds of game time from a level's start to its first bubble: the delay of every
    // flow action, so the bubble comes when it always has, once the door's sound has begun.
    static constexpr float kStartBubleDelay = 0.2f;

    // ---- Death -----------------------------------------------------------------------
    // Seconds. The death sting starts just after the strike and the death music once the
    // dialog has slid in; both are short, so neither runs on into the next level.
    static constexpr float kDeadSoundDelay = 0.05f;
    static constexpr float kDeadMusicDelay = 0.6f;
    // The struck player's fall: seconds, and degrees it turns as it tips over. Over before
    // the death dialog has slid in.
    static constexpr float kDeathFall = 0.45f;
    static constexpr float kDeathSpin = 75.0f;
    // Share of its size the falling look loses by the end of the fall.
    static constexpr float kDeathShrink = 0.45f;
    // The colour the falling look darkens to: dried blood.
    static constexpr eng::Color kDeathTint{0.45f, 0.08f, 0.06f, 1};
    // Degrees the splat is turned, so it does not line up with the corridor.
    static constexpr float kSplatAngle = 35.0f;
    // Seconds the splat is seen alone before the death dialog slides over it.
    static constexpr float kDeathHold = 0.35f;
};
