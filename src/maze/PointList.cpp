// The ordered point list and its membership index.
#include "maze/PointList.h"

#include <algorithm>
#include <bit>

PointList::Key PointList::KeyOf(Point p) {
    // Adding +0 turns -0 into +0, so points that compare equal share one key.
    return Key{std::bit_cast<std::uint32_t>(p.x + 0.0f), std::bit_cast<std::uint32_t>(p.y + 0.0f)};
}

void PointList::push_back(Point p) {
    points_.push_back(p);
    ++counts_[KeyOf(p)];
}

void PointList::clear() {
    points_.clear();
    counts_.clear();
}

bool PointList::Contains(Point p) const {
    // A NaN equals nothing, not even itself, just as in a walk over the list.
    if (p.x != p.x || p.y != p.y) return false;
    return counts_.find(KeyOf(p)) != counts_.end();
}

long PointList::IndexOf(Point p) const {
    if (!Contains(p)) return -1;
    auto it = std::find(points_.begin(), points_.end(), p);
    return static_cast<long>(it - points_.begin());
}

bool PointList::RemoveFirst(Point p) {
    long i = IndexOf(p);
    if (i < 0) return false;
    RemoveAt(static_cast<size_t>(i));
    return true;
}

void PointList::RemoveAt(size_t i) {
    Point p = points_[i];
    points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(i));
    Unindex(p);
}

void PointList::Unindex(Point p) {
    auto it = counts_.find(KeyOf(p));
    if (it != counts_.end() && --it->second == 0) counts_.erase(it);
}
