// How the player moves and how the view follows: the numbers behind the feel of a corridor.
#pragma once

namespace scene {

struct PlayerTuning {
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
    // Units per second of the camera's follow factor (`cameraSmooth`). The view trails
    // the player by pace / smooth = half a unit while walking and settles in about half
    // a second after a stop: steady, but never leaving the player near an edge.
    static constexpr float kCameraSmooth = 6.0f;
    // Units. How far the player's own light reaches: two cells and a half, enough to see
    // the next turning, not enough to see a zombie coming from far down a corridor.
    static constexpr float kLightRadius = 2.6f;
};

}  // namespace scene
