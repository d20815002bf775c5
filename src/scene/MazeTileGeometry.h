// The shape of a maze cell tile: wall thickness, wall face, shadow and post sizes, drawing depths.
#pragma once

namespace scene {

// Which sides of a cell still have their wall.
struct CellWalls {
    bool right = false, left = false, up = false, down = false;
};

// A tile is one world unit square, centred on its object. Each wall runs along a cell
// edge and is shared by the two cells beside it: each tile draws the half
// on its own side, so neighbours join without a gap and nothing crosses a cell border.
struct MazeTileGeometry {
    // Units. Half the thickness of a wall. With a player of radius about 0.3 a corridor
    // keeps 1 - 2 x 0.1 = 0.8 units clear, room to pass with a margin yet narrow enough
    // that the walls read as solid.
    static constexpr float kWallHalf = 0.1f;
    // Units. Height of the wall's face drawn under a wall on the cell's upper side, so
    // that a wall reads as standing up from the floor when seen from above and south.
    static constexpr float kFaceHeight = 0.09f;
    // Units. Width of the soft shadow the walls on the cell's upper and left sides cast
    // onto the floor, with the light coming from the upper left.
    static constexpr float kShadowWidth = 0.16f;
    // Drawing depths in units: the camera looks along +z, so lower z lies on top.
    static constexpr float kFloorZ = 0.0f;
    static constexpr float kShadowZ = -0.001f;
    static constexpr float kFaceZ = -0.002f;
    static constexpr float kWallZ = -0.003f;
    // Door pieces lie on their cell's tile.
    static constexpr float kDoorZ = -0.004f;
    // Friction of the walls (dimensionless): none, so the player and the zombies slide
    // along a wall when steering into it at an angle instead of sticking to it.
    static constexpr float kWallFriction = 0.0f;
};

}  // namespace scene
