// The game's physics layers by number, with the names SetupLayers gives them.
//
// The scene puts objects on these layers and the behaviours build ray-cast masks from
// them, so the numbers live below both. Numbers 0 to 7 are the engine's own (0 "Default",
// 2 "Ignore Raycast").
#pragma once

#include <cstdint>

namespace layers {

constexpr int kWalls = 8;      // "Walls": tiles and their colliders; zombies probe for them
constexpr int kControls = 9;   // "Controls": on-screen buttons; collide with nothing
constexpr int kPlayer = 10;    // "Player": zombies look for this layer (the dead player leaves it)
constexpr int kEnemy = 11;     // "Enemy": zombies; bullets and items also sit here

// The mask bit of a layer, for ray casts and overlap queries.
constexpr std::uint32_t Bit(int layer) { return 1u << layer; }

}  // namespace layers
