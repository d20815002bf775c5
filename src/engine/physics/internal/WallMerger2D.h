// Merges static, axis-aligned wall boxes that line up into long solid runs, so a body
// sliding along a corridor meets one flat side instead of a seam at every cell (Box2D
// catches bodies on the inner corners of neighbouring boxes). The boxes keep their own
// shapes for queries and triggers (in the wall index, or as fixtures); the runs only
// block bodies. Internal to src/engine/physics.
#pragma once

#include <box2d/box2d.h>

#include <compare>
#include <map>
#include <memory>
#include <vector>

#include "engine/physics/ColliderShape2D.h"
#include "engine/physics/internal/FixtureOwner2D.h"

namespace eng {

class Collider2D;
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

class WallMerger2D {
public:
    // Fills `out` (key and rectangle) when the collider, known to be static, can join a
    // run: a solid box whose sides lie along the world axes.
    // `shapes` is its outline and `toWorld` its map to the world.
    static bool Candidate(const Collider2D& c, const std::vector<ColliderShape2D>& shapes,
                          const ShapeTransform2D& toWorld, WallMergeEntry2D& out);

    void Join(ColliderProxy2D& cp, const WallMergeEntry2D& entry);
    void Leave(ColliderProxy2D& cp);
    // Remakes the runs of every group that changed. Each group keeps its runs on its own
    // static body at the origin, so remaking one group leaves the others alone.
    void Rebuild(b2World& world);
    // Asks Box2D to filter the runs' contacts again (the collision matrix changed).
    void Refilter();
    int runCount() const { return runCount_; }

private:
    struct Group {
        WallMergeKey2D key;
        b2Body* body = nullptr;
        std::vector<ColliderProxy2D*> members;
        std::vector<b2Fixture*> fixtures;
        WallRun2D tag;  // what each of its run fixtures stands for: one layer for all
        bool dirty = false;
    };
    void MarkDirty(Group& g);
    void BuildGroup(Group& g);

    std::map<WallMergeKey2D, Group> groups_;
    std::vector<Group*> dirty_;
    int runCount_ = 0;
};

}  // namespace eng
