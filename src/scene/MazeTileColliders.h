// The wall colliders of a maze cell tile.
#pragma once

#include "scene/MazeTileGeometry.h"

namespace eng {
class GameObject;
}

namespace scene {

// Kept apart from the tile meshes so that physics and drawing code never meet in one file.
class MazeTileColliders {
public:
    // Adds to `tile` a static box for every wall of the cell (the whole wall, as thick as
    // both halves, so both cells beside it carry the same box) and a post in each corner
    // that no wall of the cell reaches. Wall boxes run on past the cell's corners by half
    // a wall, so boxes on one line overlap and merge into one smooth run, and corners
    // come out solid.
    static void Add(eng::GameObject& tile, const CellWalls& walls);
    // How many boxes Add makes for these walls.
    static int Count(const CellWalls& walls);
};

}  // namespace scene
