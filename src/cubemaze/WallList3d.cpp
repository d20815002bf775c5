// Listing, finding and removing walls by their midpoints.
#include "cubemaze/WallList3d.h"

#include <algorithm>

// Each wall gets a slot in three parallel vectors, and its doubled midpoint key leads back to that
// slot through either the flat cell table or the hash map. Adding, removing and querying share one
// lookup, which tries the table first. Slots are never reused until the list is cleared, so stored
// indices stay valid.
size_t WallList3d::CellOf(const CellKey3d& key) const {
    // A key is twice the point: halving it (rounding down) gives the cell below the wall.
    const auto span = static_cast<std::uint32_t>(2 * edge_);
    // A negative coordinate wraps to a huge unsigned value, so one comparison rejects both ends of
    // the range.
    const auto x = static_cast<std::uint32_t>(key.x), y = static_cast<std::uint32_t>(key.y),
               z = static_cast<std::uint32_t>(key.z);
    if (x >= span || y >= span || z >= span) return kOutside;
    const auto n = static_cast<size_t>(edge_);
    // With edge 3, key (3, 0, 5) halves to cell (1, 0, 2) and gives 1 + 3 * (0 + 3 * 2) = 19.
    return (x >> 1) + n * ((y >> 1) + n * (z >> 1));
}

std::uint32_t WallList3d::Find(const CellKey3d& key) const {
    const size_t cell = CellOf(key);
    if (cell != kOutside) {
        const std::uint32_t at = table_[cell];
        // Halving loses the low bit, so x keys 2 and 3 share a cell; the full key decides whether
        // this is the wall asked for.
        if (at != kNone && keys_[at] == key) return at;
    }
    if (others_.empty()) return kNone;
    auto it = others_.find(key);
    return it == others_.end() ? kNone : it->second;
}

void WallList3d::push_back(Point p) {
    CellKey3d key;
    if (!CellKey3d::Of(p, key) || Find(key) != kNone) return;
    const auto at = static_cast<std::uint32_t>(store_.size());
    const size_t cell = CellOf(key);
    if (cell != kOutside && table_[cell] == kNone) table_[cell] = at;
    else others_.emplace(key, at);
    store_.push_back(p);
    keys_.push_back(key);
    standing_.push_back(true);
    ++live_;
}

void WallList3d::clear() {
    store_.clear();
    keys_.clear();
    standing_.clear();
    std::fill(table_.begin(), table_.end(), kNone);
    others_.clear();
    live_ = 0;
}

void WallList3d::Cover(int n, size_t walls) {
    clear();
    edge_ = std::max(n, 0);
    const auto e = static_cast<size_t>(edge_);
    table_.assign(e * e * e, kNone);
    store_.reserve(walls);
    keys_.reserve(walls);
    standing_.reserve(walls);
}

bool WallList3d::Contains(Point p) const {
    CellKey3d key;
    return CellKey3d::Of(p, key) && Find(key) != kNone;
}

bool WallList3d::Remove(Point p) {
    CellKey3d key;
    if (!CellKey3d::Of(p, key)) return false;
    const std::uint32_t at = Find(key);
    if (at == kNone) return false;
    standing_[at] = false;
    const size_t cell = CellOf(key);
    // Emptying the entry doesn't hide another wall of the same cell, since that one sits in the
    // hash map and Find goes on to look there.
    if (cell != kOutside && table_[cell] == at) table_[cell] = kNone;
    else others_.erase(key);
    --live_;
    return true;
}

std::vector<WallList3d::Point> WallList3d::points() const {
    std::vector<Point> out;
    out.reserve(live_);
    ForEach([&](Point p) { out.push_back(p); });
    return out;
}
