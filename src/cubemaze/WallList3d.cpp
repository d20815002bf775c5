// Listing, finding and removing walls by their midpoints.
#include "cubemaze/WallList3d.h"

void WallList3d::push_back(Point p) {
    CellKey3d key;
    if (!CellKey3d::Of(p, key) || index_.count(key)) return;
    index_.emplace(key, store_.size());
    store_.push_back(p);
    standing_.push_back(true);
    ++live_;
}

void WallList3d::clear() {
    store_.clear();
    standing_.clear();
    index_.clear();
    live_ = 0;
}

void WallList3d::reserve(size_t n) {
    store_.reserve(n);
    standing_.reserve(n);
    index_.reserve(n);
}

bool WallList3d::Contains(Point p) const {
    CellKey3d key;
    return CellKey3d::Of(p, key) && index_.count(key) > 0;
}

bool WallList3d::Remove(Point p) {
    CellKey3d key;
    if (!CellKey3d::Of(p, key)) return false;
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    standing_[it->second] = false;
    index_.erase(it);
    --live_;
    return true;
}

std::vector<WallList3d::Point> WallList3d::points() const {
    std::vector<Point> out;
    out.reserve(live_);
    ForEach([&](Point p) { out.push_back(p); });
    return out;
}
