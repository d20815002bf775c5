// The dungeon types' dressing: door pieces, wall material and ambience, and the torches' places.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "maze/MazeGenerator2d.h"

// What one dungeon type brings, by the generator's scene fields that hold it.
struct DungeonRow {
    const char* name;
    MazeGenerator2d::ObjectRef MazeGenerator2d::*enter;
    MazeGenerator2d::ObjectRef MazeGenerator2d::*exit;
    std::shared_ptr<eng::Material> MazeGenerator2d::*walls;
    const char* reverbPreset;
};

// Decides the dressing; the generator makes the objects.
class MazeDressing {
public:
    // Units: torches stand this far up-left of the entrance and down-right of the exit along
    // each axis, in the corner of the cell, clear of the door piece.
    static constexpr float kTorchOffset = 0.35f;

    // The row of `dungeonType` (0 stone, 1 wood, 2 sand), or nullptr for any other value.
    static const DungeonRow* Dungeon(int dungeonType);
    // Where the torches go beside the entrance `s` and the exit `e`, with the torch
    // template's own offset `t` added.
    static eng::Vec3 EntranceTorch(eng::Vec3 s, eng::Vec3 t);
    static eng::Vec3 ExitTorch(eng::Vec3 e, eng::Vec3 t);
};
