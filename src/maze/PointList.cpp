// The ordered point list: slots with holes, a Fenwick tree for positions, a hash index for points.
#include "maze/PointList.h"

#include <bit>

std::uint64_t PointList::KeyOf(Point p) {
    // Adding +0 turns -0 into +0, so points that compare equal share one key.
    return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(p.x + 0.0f)) << 32 |
           std::bit_cast<std::uint32_t>(p.y + 0.0f);
}

void PointList::push_back(Point p) {
    const auto slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(p);
    live_.Append();
    next_.push_back(kNone);
    prev_.push_back(kNone);
    auto [chain, fresh] = chains_.Insert(KeyOf(p), PointChains::Chain{slot, slot});
    if (!fresh) {
        prev_[slot] = chain->tail;
        next_[chain->tail] = slot;
        chain->tail = slot;
    }
    if (dirty_ || live_.live() != slots_.size()) dirty_ = true;
}

void PointList::clear() {
    slots_.clear();
    live_.clear();
    next_.clear();
    prev_.clear();
    chains_.clear();
    ordered_.clear();
    dirty_ = false;
}

const PointList::Point& PointList::operator[](size_t i) const { return slots_[live_.SlotOf(i)]; }

const std::vector<PointList::Point>& PointList::points() const {
    if (live_.live() == slots_.size()) return slots_;
    if (dirty_) {
        ordered_.clear();
        ordered_.reserve(live_.live());
        for (size_t s = 0; s < slots_.size(); ++s)
            if (live_.alive(s)) ordered_.push_back(slots_[s]);
        dirty_ = false;
    }
    return ordered_;
}

bool PointList::Contains(Point p) const {
    // A NaN equals nothing, not even itself, just as in a walk over the list.
    if (p.x != p.x || p.y != p.y) return false;
    return chains_.Find(KeyOf(p)) != nullptr;
}

long PointList::IndexOf(Point p) const {
    if (p.x != p.x || p.y != p.y) return -1;
    const PointChains::Chain* chain = chains_.Find(KeyOf(p));
    if (!chain) return -1;
    return static_cast<long>(live_.LiveBefore(chain->head));
}

bool PointList::RemoveFirst(Point p) {
    if (p.x != p.x || p.y != p.y) return false;
    PointChains::Chain* chain = chains_.Find(KeyOf(p));
    if (!chain) return false;
    Kill(chain->head, chain);
    return true;
}

void PointList::RemoveAt(size_t i) {
    if (i >= live_.live()) return;
    const auto slot = static_cast<std::uint32_t>(live_.SlotOf(i));
    Kill(slot, chains_.Find(KeyOf(slots_[slot])));
}

void PointList::Kill(std::uint32_t slot, PointChains::Chain* chain) {
    const std::uint32_t before = prev_[slot], after = next_[slot];
    if (before == kNone) chain->head = after;
    else next_[before] = after;
    if (after == kNone) chain->tail = before;
    else prev_[after] = before;
    if (chain->head == kNone) chains_.Erase(chain);
    live_.Kill(slot);
    dirty_ = true;
    // Holes past half the slots: start again from the live entries, so memory and the
    // tree stay in proportion to the list.
    if (slots_.size() > 64 && live_.live() * 2 < slots_.size()) Compact();
}

void PointList::Compact() {
    std::vector<Point> keep;
    keep.reserve(live_.live());
    for (size_t s = 0; s < slots_.size(); ++s)
        if (live_.alive(s)) keep.push_back(slots_[s]);
    clear();
    slots_.reserve(keep.size());
    for (Point p : keep) push_back(p);
}
