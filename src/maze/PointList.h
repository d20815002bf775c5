// An ordered list of maze points with a hash index beside it, for fast membership tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

// The order of the list is what the maze logic observes (carving order, random picks by
// index, "the first equal entry"); the index only answers "is this point in the list?"
// without walking it. Every change goes through this class, so the two never disagree.
// Points compare coordinate by coordinate as 32-bit floats, so 0 and -0 are equal.
class PointList {
public:
    using Point = eng::Vec2;

    PointList() = default;

    size_t size() const { return points_.size(); }
    bool empty() const { return points_.empty(); }
    const Point& operator[](size_t i) const { return points_[i]; }
    const std::vector<Point>& points() const { return points_; }
    std::vector<Point>::const_iterator begin() const { return points_.begin(); }
    std::vector<Point>::const_iterator end() const { return points_.end(); }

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
    struct Key {
        std::uint32_t x, y;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return static_cast<size_t>((static_cast<std::uint64_t>(k.x) << 32 | k.y) * 0x9E3779B97F4A7C15ull >> 17);
        }
    };
    static Key KeyOf(Point p);
    void Unindex(Point p);

    std::vector<Point> points_;
    // How many entries hold each point; a point absent from the map is not in the list.
    std::unordered_map<Key, int, KeyHash> counts_;
};
