// What the game flow hands the player controller to start a built level.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class LevelFlow;

// Filled by the flow from the built level and passed to `Control2D::EnterLevel` once;
// nothing else of the controller is written from outside.
struct LevelStartDef {
    eng::Handle<eng::GameObject> player;  // the player, standing at the entrance; may be empty
    eng::Vec2 entrance;  // the entrance cell after the maze is centred
    eng::Vec2 exit;      // the exit cell: reaching it ends the level
    int mazeSize = 0;    // cells per side; a sequence level's flares and marks follow from it
    bool handMade = false;
    int flares = 0;      // a hand-made level's own flares and marks
    int marks = 0;
    // Where the controller reports the pause button, the exit and its death; a component
    // (the flow beside it), kept by handle. Nothing is reported when empty.
    LevelFlow* flow = nullptr;
};
