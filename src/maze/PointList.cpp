// The ordered point list: slots with holes, a Fenwick tree for positions, a hash index for points.
#include "maze/PointList.h"

#include <bit>

PointList::Key PointList::KeyOf(Point p) {
    // Adding +0 turns -0 into +0, so points that compare equal share one key.
    return Key{std::bit_cast<std::uint32_t>(p.x + 0.0f), std::bit_cast<std::uint32_t>(p.y + 0.0f)};
}

void PointList::push_back(Point p) {
    const auto slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(p);
    alive_.push_back(1);
    // Fenwick node i (1-based) covers (i - lowbit(i), i]: the new entry plus the live
    // slots in that range before it.
    const std::uint32_t i = slot + 1, low = i & (~i + 1);
    tree_.push_back(static_cast<std::uint32_t>(1 + LiveBefore(slot) - LiveBefore(i - low)));
    next_.push_back(kNone);
    prev_.push_back(kNone);
    auto [it, fresh] = chains_.try_emplace(KeyOf(p), Chain{slot, slot});
    if (!fresh) {
        prev_[slot] = it->second.tail;
        next_[it->second.tail] = slot;
        it->second.tail = slot;
    }
    ++live_;
    if (dirty_ || live_ != slots_.size()) dirty_ = true;
}

void PointList::clear() {
    slots_.clear();
    alive_.clear();
    tree_.clear();
    next_.clear();
    prev_.clear();
    chains_.clear();
    ordered_.clear();
    live_ = 0;
    dirty_ = false;
}

size_t PointList::LiveBefore(std::uint32_t slot) const {
    size_t sum = 0;
    for (std::uint32_t i = slot; i > 0; i &= i - 1) sum += tree_[i - 1];
    return sum;
}

std::uint32_t PointList::SlotOf(size_t i) const {
    if (live_ == slots_.size()) return static_cast<std::uint32_t>(i);
    // Descend the tree for the smallest prefix holding i + 1 live entries.
    std::uint32_t pos = 0;
    size_t rest = i + 1;
    for (std::uint32_t step = std::bit_floor(static_cast<std::uint32_t>(tree_.size())); step > 0; step >>= 1) {
        std::uint32_t at = pos + step;
        if (at <= tree_.size() && tree_[at - 1] < rest) {
            pos = at;
            rest -= tree_[at - 1];
        }
    }
    return pos;
}

const PointList::Point& PointList::operator[](size_t i) const { return slots_[SlotOf(i)]; }

const std::vector<PointList::Point>& PointList::points() const {
    if (live_ == slots_.size()) return slots_;
    if (dirty_) {
        ordered_.clear();
        ordered_.reserve(live_);
        for (size_t s = 0; s < slots_.size(); ++s)
            if (alive_[s]) ordered_.push_back(slots_[s]);
        dirty_ = false;
    }
    return ordered_;
}

bool PointList::Contains(Point p) const {
    // A NaN equals nothing, not even itself, just as in a walk over the list.
    if (p.x != p.x || p.y != p.y) return false;
    return chains_.find(KeyOf(p)) != chains_.end();
}

long PointList::IndexOf(Point p) const {
    if (p.x != p.x || p.y != p.y) return -1;
    auto it = chains_.find(KeyOf(p));
    if (it == chains_.end()) return -1;
    return static_cast<long>(LiveBefore(it->second.head));
}

bool PointList::RemoveFirst(Point p) {
    if (p.x != p.x || p.y != p.y) return false;
    auto it = chains_.find(KeyOf(p));
    if (it == chains_.end()) return false;
    Kill(it->second.head);
    return true;
}

void PointList::RemoveAt(size_t i) {
    if (i >= live_) return;
    Kill(SlotOf(i));
}

void PointList::Kill(std::uint32_t slot) {
    auto it = chains_.find(KeyOf(slots_[slot]));
    Chain& chain = it->second;
    const std::uint32_t before = prev_[slot], after = next_[slot];
    if (before == kNone) chain.head = after;
    else next_[before] = after;
    if (after == kNone) chain.tail = before;
    else prev_[after] = before;
    if (chain.head == kNone) chains_.erase(it);
    alive_[slot] = 0;
    for (std::uint32_t i = slot + 1; i <= tree_.size(); i += i & (~i + 1)) --tree_[i - 1];
    --live_;
    dirty_ = true;
    // Holes past half the slots: start again from the live entries, so memory and the
    // tree stay in proportion to the list.
    if (slots_.size() > 64 && live_ * 2 < slots_.size()) Compact();
}

void PointList::Compact() {
    std::vector<Point> keep;
    keep.reserve(live_);
    for (size_t s = 0; s < slots_.size(); ++s)
        if (alive_[s]) keep.push_back(slots_[s]);
    clear();
    slots_.reserve(keep.size());
    for (Point p : keep) push_back(p);
}
