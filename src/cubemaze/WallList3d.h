// The standing walls of one axis, in the order they were listed, with an index beside them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cubemaze/CellKey3d.h"
#include "engine/core/Math.h"

// Walls go in once each while the list is built and only ever come out, so a removed
// wall leaves a gap in the ordered store instead of shifting the rest: removal costs
// one look-up, and walking the list still meets the walls in their listed order.
// The look-up is a flat table over the cells of the cube given to Cover, one entry per
// cell, naming the wall whose midpoint lies half a unit above that cell (a list holds
// one axis's walls, so no two share a cell); a wall that finds its cell's entry taken,
// or lies outside the cube, is found through a hash index instead.
class WallList3d {
public:
    using Point = eng::Vec3;

    size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }
    // Appends `p`; a point already standing is not listed twice.
    void push_back(Point p);
    void clear();
    // The table over an n x n x n cube, and room for `walls` walls; empties the list.
    void Cover(int n, size_t walls);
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
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};
    static constexpr size_t kOutside = ~size_t{0};
    // The table entry of `key`'s cell, or kOutside.
    size_t CellOf(const CellKey3d& key) const;
    // The store's place of the standing wall `key`, or kNone.
    std::uint32_t Find(const CellKey3d& key) const;

    std::vector<Point> store_;
    std::vector<CellKey3d> keys_;
    std::vector<bool> standing_;
    int edge_ = 0;
    std::vector<std::uint32_t> table_;
    std::unordered_map<CellKey3d, std::uint32_t, CellKey3dHash> others_;
    size_t live_ = 0;
};
