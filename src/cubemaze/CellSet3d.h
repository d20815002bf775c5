// The visited cells of the cube maze: a flat table over the cube, a hash set for the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "cubemaze/CellKey3d.h"
#include "engine/core/Math.h"

// Only membership and the count are ever asked of the visited cells, so no order is kept.
// The carving asks about a cell's neighbours at every step: within the cube given to
// Cover that is one byte read, where a hash set cost most of the carve. Any other point on
// the half-unit grid is still a member of its own, kept in the hash set.
class CellSet3d {
public:
    size_t size() const { return inTable_ + others_.size(); }
    // Cells with every coordinate 0..n-1 go into the table; members kept so far stay.
    void Cover(int n);
    void Add(eng::Vec3 p) {
        CellKey3d key;
        if (!CellKey3d::Of(p, key)) return;
        const size_t at = IndexOf(key);
        if (at == kOutside) {
            others_.insert(key);
            return;
        }
        inTable_ += table_[at] ^ 1u;
        table_[at] = 1;
    }
    bool Contains(eng::Vec3 p) const {
        CellKey3d key;
        return CellKey3d::Of(p, key) && Contains(key);
    }
    bool Contains(const CellKey3d& key) const {
        const size_t at = IndexOf(key);
        return at == kOutside ? others_.count(key) > 0 : table_[at] != 0;
    }
    // Adds every cell whose coordinates all lie in lo..hi.
    void AddBlock(int lo, int hi);
    void clear();

private:
    static constexpr size_t kOutside = ~size_t{0};
    // The table's place for `key`, or kOutside.
    size_t IndexOf(const CellKey3d& key) const {
        // Cells have even keys: twice their coordinates.
        const auto span = static_cast<std::uint32_t>(2 * edge_);
        const auto x = static_cast<std::uint32_t>(key.x), y = static_cast<std::uint32_t>(key.y),
                   z = static_cast<std::uint32_t>(key.z);
        if (((x | y | z) & 1u) || x >= span || y >= span || z >= span) return kOutside;
        const auto n = static_cast<size_t>(edge_);
        return (x >> 1) + n * ((y >> 1) + n * (z >> 1));
    }

    int edge_ = 0;
    std::vector<std::uint8_t> table_;
    size_t inTable_ = 0;
    std::unordered_set<CellKey3d, CellKey3dHash> others_;
};
