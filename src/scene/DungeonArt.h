// The pictures of the three dungeon looks (stone, wood, sand), drawn in code into one atlas each.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/art/AtlasBuilder.h"
#include "engine/render/art/AtlasRecipe.h"

namespace scene {

// Every look paints the same regions at the same sizes, so the atlases share one layout
// and the tile meshes, whose texture coordinates point into it, fit all three.
class DungeonArt {
public:
    // Pixels per world unit (one maze cell): about what a phone shows of a cell when the
    // camera frames the player's surroundings.
    static constexpr int kPixelsPerUnit = 128;
    // Floor pictures per look; tiles take them in turn so that the floor does not repeat
    // with every cell.
    static constexpr int kFloorVariants = 4;
    // The atlas side in pixels: all regions fit with room to spare.
    static constexpr int kAtlasSize = 1024;

    // Region names.
    static std::string FloorRegion(int variant);  // "floor0" ... kPixelsPerUnit square
    static constexpr const char* kWallTop = "wallTop";      // top of a wall running east-west
    static constexpr const char* kWallSide = "wallSide";    // top of a wall running north-south
    static constexpr const char* kWallFace = "wallFace";    // the wall's face towards the viewer
    static constexpr const char* kShadow = "shadow";        // dark at its top row, clear at its bottom
    static constexpr const char* kPillar = "pillar";        // the top of a post where walls meet
    static constexpr const char* kEntrance = "entrance";    // the door in, over the entrance cell
    static constexpr const char* kExit = "exit";            // the door out, over the exit cell

    // The atlas of look `type` (0 stone, 1 wood, 2 sand); the same picture every run.
    static eng::art::Atlas Paint(int type);
    // One floor picture of `type`, the one the atlas holds as FloorRegion(variant).
    static eng::art::Image Floor(int type, int variant);
    // The pieces of the atlas of `type`, which the start hands to the workers
    // (Ahead(type).Start()) before the scene is built, one job a piece.
    static eng::art::AtlasRecipe& Ahead(int type);
    // The atlas of `type` packed from those pieces; the same picture as Paint.
    static eng::art::Atlas Made(int type);
    // The layout the three looks share, without painting any.
    static eng::art::AtlasLayout Layout();
    // Texture coordinates (bottom-left, top-right) of a region in an atlas of this layout.
    static void RegionUv(const eng::art::AtlasLayout& atlas, const std::string& region, eng::Vec2& uvMin,
                         eng::Vec2& uvMax);

private:
    static eng::art::AtlasRecipe Recipe(int type);
    static eng::art::Atlas Pack(int type, eng::art::AtlasRecipe& recipe);
};

}  // namespace scene
