// Merges static, axis-aligned wall boxes that line up into long solid runs, so a body
// sliding along a corridor meets one flat side instead of a seam at every cell (Box2D
// catches bodies on the inner corners of neighbouring boxes). The boxes keep their own
// shapes for queries and triggers (in the wall index, or as fixtures); the runs only
// block moving bodies, so a run is a Box2D fixture only while a moving body is near it:
// a level of thousands of runs makes a few hundred fixtures. Internal to
// src/engine/physics.
#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/physics/ColliderShape2D.h"
#include "engine/physics/internal/FixtureOwner2D.h"

namespace eng {

class BoxCollider2D;
struct ColliderProxy2D;

struct WallMergeKey2D {
    int layer = 0;
    int axis = 0;  // 0: the box runs along x, 1: along y
    float friction = 0;
    float bounciness = 0;
    auto operator<=>(const WallMergeKey2D&) const = default;
};

// A collider's place in a run: its world rectangle along and across the run's axis.
struct WallMergeEntry2D {
    bool member = false;
    WallMergeKey2D key;
    float a0 = 0, a1 = 0;  // along the axis
    float p0 = 0, p1 = 0;  // across it
    size_t slot = 0;       // index in its group
};

struct WallRun2D : FixtureOwner2D {
    WallRun2D() : FixtureOwner2D(Kind::WallRun) {}
    int layer = 0;
};

// The cells of the run grid around one moving body, where its runs are fixtures.
struct WallRunReach2D {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // empty while x1 < x0
    bool listed = false;                     // in the merger's list of reaches
    bool Contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    bool operator==(const WallRunReach2D& o) const {
        return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
    }
};

class WallMerger2D {
public:
    // Fills `out` (key and rectangle) when the box, known to be static, can join a run:
    // solid, with its sides along the world axes. `world` is its outline (as
    // BoxCollider2D::Corners gives it) mapped to the world.
    static bool Candidate(const BoxCollider2D& box, const Vec2 (&world)[4], WallMergeEntry2D& out);

    void Join(ColliderProxy2D& cp, const WallMergeEntry2D& entry);
    void Leave(ColliderProxy2D& cp);
    // Remakes the runs of every group that changed. Each group keeps its runs on its own
    // static body at the origin, so remaking one group leaves the others alone.
    void Rebuild(b2World& world);
    // Asks Box2D to filter the runs' contacts again (the collision matrix changed).
    void Refilter();
    // Moves a body's reach to what its solid shapes and speed cover now (`step` in
    // seconds): runs entering it become fixtures, runs no reach holds any longer stop
    // being ones. A body that is not dynamic, not enabled or has no solid shape reaches
    // nothing.
    void Follow(const b2Body* body, WallRunReach2D& reach, float step);
    // The reach is let go, as a body that went.
    void Drop(WallRunReach2D& reach);
    int runCount() const { return runCount_; }
    int fixtureCount() const { return fixtureCount_; }

private:
    struct Run {
        b2Vec2 center, half;  // world box of the run
        int cx0, cy0, cx1, cy1;
        b2Fixture* fixture = nullptr;
        int wants = 0;  // (reach, cell) pairs that hold it
    };
    // The cells that hold runs (grows while any run is left): reaches stay within it.
    struct CellBounds {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        void Add(int ax0, int ay0, int ax1, int ay1) {
            if (x1 < x0) {
                x0 = ax0, y0 = ay0, x1 = ax1, y1 = ay1;
                return;
            }
            x0 = std::min(x0, ax0), y0 = std::min(y0, ay0), x1 = std::max(x1, ax1), y1 = std::max(y1, ay1);
        }
    };
    // The cells of a group's grid, each listing the runs that touch it (one array of
    // run numbers, cut at `start`).
    struct RunGrid {
        int x0 = 0, y0 = 0, w = 0, h = 0;
        std::vector<std::uint32_t> start;  // w * h + 1 offsets into `runs`
        std::vector<std::uint32_t> runs;
    };
    struct Group {
        WallMergeKey2D key;
        b2Body* body = nullptr;
        std::vector<ColliderProxy2D*> members;
        std::vector<Run> runs;
        RunGrid grid;
        WallRun2D tag;  // what each of its run fixtures stands for: one layer for all
        bool dirty = false;
    };
    void MarkDirty(Group& g);
    void BuildGroup(Group& g);
    void RemoveRuns(Group& g);
    void Want(Run& r, Group& g);
    void Unwant(Run& r, Group& g);
    // Applies `act` to each run of `g` in each cell of the reach.
    void ForEachRunIn(const WallRunReach2D& reach, Group& g, void (WallMerger2D::*act)(Run&, Group&));
    // ... and to each run in one cell, of every group.
    void ForEachRunIn(int cx, int cy, void (WallMerger2D::*act)(Run&, Group&));
    static int CellOf(float v);

    std::map<WallMergeKey2D, Group> groups_;
    std::vector<Group*> dirty_;
    Group* lastJoined_ = nullptr;  // the groups the last wall joined and left
    Group* lastLeft_ = nullptr;
    CellBounds bounds_;
    std::vector<WallRunReach2D*> reaches_;  // in the order the bodies first reached
    int runCount_ = 0;
    int fixtureCount_ = 0;
};

}  // namespace eng
