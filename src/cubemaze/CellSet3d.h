// The visited cells of the cube maze: a set keyed by the cell coordinates.
#pragma once

#include <cstddef>
#include <unordered_set>

#include "cubemaze/CellKey3d.h"
#include "engine/core/Math.h"

// Only membership and the count are ever asked of the visited cells, so no order is kept.
class CellSet3d {
public:
    size_t size() const { return cells_.size(); }
    void Add(eng::Vec3 p) {
        CellKey3d key;
        if (CellKey3d::Of(p, key)) cells_.insert(key);
    }
    bool Contains(eng::Vec3 p) const {
        CellKey3d key;
        return CellKey3d::Of(p, key) && cells_.count(key) > 0;
    }
    void clear() { cells_.clear(); }
    // Room for `n` cells, so that filling the set never rehashes it.
    void reserve(size_t n) { cells_.reserve(n); }

private:
    std::unordered_set<CellKey3d, CellKey3dHash> cells_;
};
