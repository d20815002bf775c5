// The static wall boxes that have no Box2D fixture of their own: their shapes, kept in a
// uniform grid of cells keyed by each box's world rectangle, for the queries and for
// the trigger overlaps that Box2D no longer sees. Internal to src/engine/physics.
#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "engine/core/HeapRoom.h"
#include "engine/physics/PhysicsTunables2D.h"
#include "engine/physics/internal/CellMap2D.h"

namespace eng {

struct ColliderProxy2D;

struct WallIndexEntry2D {
    ColliderProxy2D* proxy = nullptr;  // nullptr: removed, waiting for the cells to drop it
    // The corners in world coordinates, as handed to b2PolygonShape::Set for a fixture;
    // the shape is made from them when a query first needs it (most walls never are),
    // and kept beside the entries so that these stay small.
    b2Vec2 points[b2_maxPolygonVertices];
    int count = 0;
    b2AABB box;                        // the shape's bounds with Box2D's polygon skin
    int cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;  // cells covered
    bool big = false;                  // too many cells: kept in one list instead
    std::uint32_t stamp = 0;           // last query that visited it
};

class WallIndex2D {
public:
    // Takes a convex polygon's points (3 to 8, welded); returns the entry's slot, stable
    // until it is removed.
    size_t Insert(ColliderProxy2D& cp, const b2Vec2* points, int count);
    // The entry's Box2D shape, made on first use; it stays put until the entry goes.
    const b2PolygonShape& Shape(const WallIndexEntry2D& e);
    // Room for `more` entries beyond the free slots, made at once.
    void Reserve(size_t more) {
        if (more <= free_.size()) return;
        entries_.reserve(entries_.size() + more - free_.size());
    }
    // Room for `more` entries beyond those there, its memory written once.
    void Expect(size_t more) { HeapRoom::Expect(entries_, more); }
    // Cheap: the cells let go of removed entries at the next Compact.
    void Remove(size_t slot);
    // Drops removed entries from the cells; one pass however many went.
    void Compact();
    int size() const { return live_; }

    // Each live entry whose box meets `box` (edges touching count), once.
    template <class F>
    void ForEachInBox(const b2AABB& box, F&& visit);
    // Each live entry whose cells the segment p1 -> p2 crosses, in the order of the cells
    // along it, once. `limit` (a fraction of the segment, which `visit` may lower) ends
    // the walk at the cells beyond it.
    template <class F>
    void ForEachAlongSegment(b2Vec2 p1, b2Vec2 p2, const float& limit, F&& visit);
    // Each live entry whose box contains the point, once.
    template <class F>
    void ForEachAtPoint(b2Vec2 p, F&& visit);

    static constexpr float kCellSize = PhysicsTunables2D::kWallIndexCell;
    // Units: the margin the walks keep around the segment, far below the polygon skin
    // (0.01) that every entry's box already has around its shape.
    static constexpr float kSlack = 1e-3f;

private:
    static int CellOf(float v);
    static std::uint64_t Key(int cx, int cy) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) | static_cast<std::uint32_t>(cy);
    }
    template <class F>
    void VisitCell(int cx, int cy, F&& visit);
    bool Fresh(WallIndexEntry2D& e) {
        if (!e.proxy || e.stamp == stamp_) return false;
        e.stamp = stamp_;
        return true;
    }
    void NextStamp();

    std::vector<WallIndexEntry2D> entries_;
    std::unordered_map<std::uint32_t, b2PolygonShape> shapes_;  // by slot, made by Shape
    std::vector<size_t> free_;     // slots ready for reuse
    std::vector<size_t> removed_;  // slots removed since the last Compact
    CellMap2D cells_;
    std::vector<std::uint32_t> big_;
    b2AABB bounds_{{0, 0}, {0, 0}};  // holds every entry's box (grows; Compact shrinks it)
    std::uint32_t stamp_ = 0;
    int live_ = 0;
};

// ---- Walks (templates: the visitors are small lambdas, called per entry) ---------------

template <class F>
void WallIndex2D::VisitCell(int cx, int cy, F&& visit) {
    CellMap2D::List* cell = cells_.Find(Key(cx, cy));
    if (!cell) return;
    for (std::uint32_t slot : *cell)
        if (Fresh(entries_[slot])) visit(entries_[slot]);
}

template <class F>
void WallIndex2D::ForEachInBox(const b2AABB& box, F&& visit) {
    if (live_ == 0) return;
    NextStamp();
    auto meets = [&](WallIndexEntry2D& e) {
        if (b2TestOverlap(e.box, box)) visit(e);
    };
    for (std::uint32_t slot : big_)
        if (Fresh(entries_[slot])) meets(entries_[slot]);
    const int x0 = CellOf(box.lowerBound.x), x1 = CellOf(box.upperBound.x);
    const int y0 = CellOf(box.lowerBound.y), y1 = CellOf(box.upperBound.y);
    // A box wider than the walls are many: walking the entries is the shorter way.
    if (static_cast<double>(x1 - x0 + 1) * (y1 - y0 + 1) > static_cast<double>(entries_.size())) {
        for (auto& e : entries_)
            if (Fresh(e)) meets(e);
        return;
    }
    for (int cx = x0; cx <= x1; ++cx)
        for (int cy = y0; cy <= y1; ++cy) VisitCell(cx, cy, meets);
}

template <class F>
void WallIndex2D::ForEachAtPoint(b2Vec2 p, F&& visit) {
    if (live_ == 0) return;
    NextStamp();
    auto contains = [&](WallIndexEntry2D& e) {
        if (p.x >= e.box.lowerBound.x && p.x <= e.box.upperBound.x && p.y >= e.box.lowerBound.y &&
            p.y <= e.box.upperBound.y)
            visit(e);
    };
    for (std::uint32_t slot : big_)
        if (Fresh(entries_[slot])) contains(entries_[slot]);
    VisitCell(CellOf(p.x), CellOf(p.y), contains);
}

template <class F>
void WallIndex2D::ForEachAlongSegment(b2Vec2 p1, b2Vec2 p2, const float& limit, F&& visit) {
    if (live_ == 0) return;
    NextStamp();
    for (std::uint32_t slot : big_)
        if (Fresh(entries_[slot])) visit(entries_[slot]);
    const b2Vec2 d = p2 - p1;
    // The part of the segment inside the bounds of all walls: a long ray past the maze
    // walks no empty cells.
    float t0 = 0, t1 = 1;
    for (int axis = 0; axis < 2; ++axis) {
        const float o = axis ? p1.y : p1.x, v = axis ? d.y : d.x;
        const float lo = (axis ? bounds_.lowerBound.y : bounds_.lowerBound.x) - kSlack;
        const float hi = (axis ? bounds_.upperBound.y : bounds_.upperBound.x) + kSlack;
        if (v == 0) {
            if (o < lo || o > hi) return;
            continue;
        }
        float ta = (lo - o) / v, tb = (hi - o) / v;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
    }
    if (t0 > t1) return;
    // Columns of cells across the longer axis of the segment, in the order it meets them.
    const int a = std::fabs(d.x) >= std::fabs(d.y) ? 0 : 1;
    const float oa = a ? p1.y : p1.x, da = a ? d.y : d.x;
    const float ob = a ? p1.x : p1.y, db = a ? d.x : d.y;
    const float length = d.Length();
    const int c0 = CellOf(oa + t0 * da), c1 = CellOf(oa + t1 * da);
    const int step = c1 >= c0 ? 1 : -1;
    for (int c = c0;; c += step) {
        float enter = t0, exit = t1;
        if (da != 0) {
            float ta = (c * kCellSize - oa) / da, tb = ((c + 1) * kCellSize - oa) / da;
            if (ta > tb) std::swap(ta, tb);
            enter = std::max(t0, ta);
            exit = std::min(t1, tb);
        }
        if ((enter - limit) * length > kSlack) break;  // past the nearest hit so far
        const float b0 = ob + enter * db, b1 = ob + exit * db;
        const int lo = CellOf(std::min(b0, b1) - kSlack), hi = CellOf(std::max(b0, b1) + kSlack);
        for (int cb = lo; cb <= hi; ++cb) {
            if (a == 0) VisitCell(c, cb, visit);
            else VisitCell(cb, c, visit);
        }
        if (c == c1) break;
    }
}

}  // namespace eng
