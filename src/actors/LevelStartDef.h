// What the maze generator hands the player controller once a level is built.
#pragma once

#include "engine/core/Math.h"

// Filled by the generator and passed to `Control2D::EnterLevel`, which creates the player
// from its own template; nothing else of the controller is written from outside.
struct LevelStartDef {
    eng::Vec2 entrance;  // the entrance cell after the maze is centred: the player starts here
    eng::Vec2 exit;      // the exit cell: reaching it ends the level
    int mazeSize = 0;    // cells per side; a sequence level's flares and marks follow from it
};
