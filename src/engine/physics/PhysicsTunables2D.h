// Tunables of the 2D physics, each with its unit and the reason for its value.
#pragma once

#include <cstdint>

namespace eng {

struct PhysicsTunables2D {
    // Solver passes per step. Box2D's recommended values; the maze needs no stacking
    // precision beyond them.
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    // Units (metres). Rays longer than this are cut here: the largest maze is 60 units
    // wide, and a finite end keeps the broad-phase query bounded.
    static constexpr float kMaxRayDistance = 10000.0f;

    // Units. Directions and lengths shorter than this make a query a point probe.
    static constexpr float kZeroLength = 1e-6f;

    // Units. Half size of the box the broad phase is asked about for a point probe;
    // small enough to gather only shapes near the point.
    static constexpr float kProbeHalfSize = 1e-4f;

    // Units. A box cast counts as touching once the gap is this small: far below any
    // shape in the game, far above float noise at maze distances.
    static constexpr float kCastTouchGap = 1e-4f;
    // Refinement passes after b2ShapeCast, which stops a skin width short of contact.
    static constexpr int kCastRefinePasses = 12;
    // Units. A box cast sweeps only shapes whose bounds, widened by this, the box's bounds
    // meet before the nearest hit so far: far more than the skin b2ShapeCast stops short
    // by, and far less than a maze cell.
    static constexpr float kCastBoundsMargin = 0.1f;

    // Units. Static wall boxes whose sides line up within this are merged into one solid
    // run, so sliding bodies meet no seams. Box2D's linear slop: smaller differences are
    // float noise from moved parents, larger ones are real steps.
    static constexpr float kWallMergeTolerance = 0.005f;

    // Units. The side of a cell of the static wall index: about two maze cells, so a
    // wall box covers one to four cells and a cell holds about a dozen boxes.
    static constexpr float kWallIndexCell = 2.0f;

    // Units. A merged wall run is a Box2D fixture only while it lies within this of a
    // moving body's solid shapes (plus what Box2D's broad phase looks ahead at the body's
    // speed). Contacts begin within Box2D's fat margin (0.1) and the polygon skins; half
    // a cell more leaves room for a step's travel at the game's speeds.
    static constexpr float kWallRunReach = 0.5f;
    // Units. The side of a cell of the grid the runs are found by: a maze cell, so a
    // body's reach covers a few cells and a few runs each.
    static constexpr float kWallRunCell = 1.0f;

    // Static colliders share ground bodies, this many fixtures each. Box2D walks every
    // body in each step (so one body per wall costs), and walks a body's fixture list to
    // remove one (so one body for all walls costs when a maze is cleared).
    static constexpr int kFixturesPerGround = 64;

    // Colliders rebuilt in one flush above which Box2D's pair buffer is emptied first: a
    // maze of thousands of walls built or moved at once; smaller changes are cheaper as is.
    static constexpr int kBulkChange = 256;

    // Surface defaults for colliders (dimensionless): some grip along walls, no bounce.
    static constexpr float kDefaultFriction = 0.4f;
    static constexpr float kDefaultBounciness = 0.0f;

    // Rigidbody defaults: 1 kg, no linear drag, a little angular drag (1/s) so spins die out.
    static constexpr float kDefaultMass = 1.0f;
    static constexpr float kDefaultAngularDrag = 0.05f;

    // Layers a query sees unless told otherwise: all but "Ignore Raycast" (layer 2).
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr std::uint32_t kAllLayers = ~0u;
};

}  // namespace eng
