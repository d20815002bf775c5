// An ordered list of maze points with indexes beside it, for fast membership tests and removals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "maze/LiveSlots.h"
#include "maze/PointChains.h"

// The order of the list is what the maze logic observes (carving order, random picks by
// index, "the first equal entry"). Removal leaves a hole in the slot array instead of
// moving the entries behind it; a Fenwick tree over the live slots turns a position in
// the list into a slot and back in O(log n), and a hash index finds the first live slot
// of a point. Every change goes through this class, so the indexes never disagree.
// Points compare coordinate by coordinate as 32-bit floats, so 0 and -0 are equal.
class PointList {
public:
    using Point = eng::Vec2;

    PointList() = default;

    size_t size() const { return live_.live(); }
    bool empty() const { return live_.live() == 0; }
    // Entry `i` in list order; O(log n) once entries have been removed.
    const Point& operator[](size_t i) const;
    // The entries in order (rebuilt on demand after removals).
    const std::vector<Point>& points() const;
    std::vector<Point>::const_iterator begin() const { return points().begin(); }
    std::vector<Point>::const_iterator end() const { return points().end(); }

    void push_back(Point p);
    void clear();
    // True when some entry equals `p`; the same answer as a walk from the front.
    bool Contains(Point p) const;
    // Index of the first entry equal to `p`, or -1.
    long IndexOf(Point p) const;
    // Takes out the first entry equal to `p`; false (and no change) when there is none.
    bool RemoveFirst(Point p);
    // Takes out entry `i`; later entries move up by one.
    void RemoveAt(size_t i);

private:
    static std::uint64_t KeyOf(Point p);
    static constexpr std::uint32_t kNone = PointChains::kNone;
    void Kill(std::uint32_t slot, PointChains::Chain* chain);
    void Compact();

    std::vector<Point> slots_;
    // Which slots are live, and positions among them.
    LiveSlots live_;
    // Next and previous live slot with the same point.
    std::vector<std::uint32_t> next_, prev_;
    PointChains chains_;
    // The live entries in order, valid while !dirty_; slots_ itself while nothing was removed.
    mutable std::vector<Point> ordered_;
    mutable bool dirty_ = false;
};
