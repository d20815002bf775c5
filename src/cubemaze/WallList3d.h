// The standing walls of one axis, in the order they were listed, with an index beside them.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "cubemaze/CellKey3d.h"
#include "engine/core/Math.h"

// Walls go in once each while the list is built and only ever come out, so a removed
// wall leaves a gap in the ordered store instead of shifting the rest: removal costs
// one look-up, and walking the list still meets the walls in their listed order.
class WallList3d {
public:
    using Point = eng::Vec3;

    size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }
    // Appends `p`; a point already standing is not listed twice.
    void push_back(Point p);
    void clear();
    // Room for `n` walls, so that listing them never rehashes the index.
    void reserve(size_t n);
    bool Contains(Point p) const;
    // Takes `p` out; false (and no change) when it does not stand.
    bool Remove(Point p);

    // The standing walls in listed order.
    std::vector<Point> points() const;
    template <class Fn>
    void ForEach(Fn&& fn) const {
        for (size_t i = 0; i < store_.size(); ++i)
            if (standing_[i]) fn(store_[i]);
    }

private:
    std::vector<Point> store_;
    std::vector<bool> standing_;
    std::unordered_map<CellKey3d, size_t, CellKey3dHash> index_;
    size_t live_ = 0;
};
