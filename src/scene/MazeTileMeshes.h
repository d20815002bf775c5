// The meshes of the maze: one tile per wall combination.
#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/art/AtlasBuilder.h"
#include "scene/MazeTileGeometry.h"

namespace scene {

// Texture coordinates point into the dungeon atlas layout (DungeonArt), which all three
// looks share, so one set of meshes serves every dungeon type.
class MazeTileMeshes {
public:
    // A cell tile: the floor picture `floorVariant`, the wall halves on the closed sides,
    // the posts in the corners no wall covers, the faces and shadows that give depth.
    static eng::Mesh Tile(const CellWalls& walls, int floorVariant, const eng::art::Atlas& layout);
};

}  // namespace scene
