// Every number of the playtest bot: how it walks, shoots, gets unstuck and paces its taps.
#pragma once

struct AutoPlayerTunables {
    // ---- Walking the planned path ------------------------------------------------------
    // Units along the travel axis from a cell centre that count as there: tight before a
    // turn (a round body clears a corridor corner only near its centre), loose on straights.
    static constexpr float kTurnTolerance = 0.12f;
    static constexpr float kStraightTolerance = 0.45f;
    // Steps. Items this near count as on the way and are fetched before the exit.
    static constexpr int kDetourSteps = 8;
    // Seconds between plans while the path still holds: items are taken and zombies move.
    static constexpr float kReplanPeriod = 1.0f;
    // Frames between looks for the full-screen ad while a scene has none: its object is
    // made with the scene, so the first look nearly always finds it.
    static constexpr long kAdLookFrames = 60;
    // Seconds, at most, before a new plan once the goal cell is reached: the pickup or
    // the exit test has happened by then or needs a new goal.
    static constexpr float kGoalReplan = 0.2f;

    // ---- Getting unstuck -------------------------------------------------------------
    // Units: nearer than the best distance so far by this much counts as progress, so
    // jitter against a wall does not.
    static constexpr float kProgress = 0.02f;
    // Seconds without progress towards the next cell that count as stuck.
    static constexpr float kStuckSeconds = 1.2f;
    // Seconds of the sideways step towards the corridor's middle: under a cell's width.
    static constexpr float kWiggleSeconds = 0.25f;

    // ---- Shooting ------------------------------------------------------------------------
    // Units ahead of the player a zombie must stand in to be shot: not behind the start
    // of the line-of-sight ray (below), and no further than a zombie's chase ray (4 units)
    // and half a cell, so the bot shoots the zombies that can follow it.
    static constexpr float kShootMin = 0.3f;
    static constexpr float kShootRange = 4.5f;
    // Units to either side of the line of fire: a zombie's radius (0.3) and a little more.
    static constexpr float kLineHalfWidth = 0.45f;
    // Units from the player's centre where the line-of-sight ray starts: outside its body
    // (radius 0.27).
    static constexpr float kMuzzleOffset = 0.35f;
    // Seconds between shots: about three a second, so a clip of six is not spent on one
    // zombie in a single burst.
    static constexpr float kShootCooldown = 0.35f;

    // ---- Pacing of the taps (seconds; each waits out the flow's action delay and clips) -
    // Before answering the rate prompt again.
    static constexpr float kRatePromptWait = 0.5f;
    // After tapping Play: the level has this long to come up before Play is tried again.
    static constexpr float kBuildWait = 2.0f;
    // After the exit or a death, before the dialog is looked for.
    static constexpr float kEndedWait = 0.3f;
    // After the next level or the replay is asked for: the build of a large maze included.
    static constexpr float kNextLevelWait = 3.0f;
    // After a timed-out level's pause tap, before its dialog is looked for.
    static constexpr float kPauseWait = 1.0f;
    // After the pause dialog's Menu tap, before looking whether the main screen is back.
    static constexpr float kMenuWait = 2.0f;
    // On the main screen again, before the next Play.
    static constexpr float kBackInMenuWait = 0.5f;
    // Game seconds after which a level is given up through the pause menu (the default
    // of `levelTimeout`): far beyond any level the bot can finish.
    static constexpr float kLevelTimeout = 900.0f;
};
