// The Fenwick tree over live slots.
#include "maze/LiveSlots.h"

#include <bit>

size_t LiveSlots::Append() {
    const size_t slot = alive_.size();
    alive_.push_back(1);
    // The new node covers this slot and the live ones before it in its range.
    const size_t i = slot + 1, low = i & (~i + 1);
    tree_.push_back(static_cast<std::uint32_t>(1 + LiveBefore(slot) - LiveBefore(i - low)));
    ++live_;
    return slot;
}

void LiveSlots::Kill(size_t slot) {
    alive_[slot] = 0;
    for (size_t i = slot + 1; i <= tree_.size(); i += i & (~i + 1)) --tree_[i - 1];
    --live_;
}

size_t LiveSlots::LiveBefore(size_t slot) const {
    size_t sum = 0;
    for (size_t i = slot; i > 0; i &= i - 1) sum += tree_[i - 1];
    return sum;
}

size_t LiveSlots::SlotOf(size_t i) const {
    if (live_ == alive_.size()) return i;
    // Descend the tree for the smallest prefix holding i + 1 live entries.
    size_t pos = 0, rest = i + 1;
    for (size_t step = std::bit_floor(tree_.size()); step > 0; step >>= 1) {
        const size_t at = pos + step;
        if (at <= tree_.size() && tree_[at - 1] < rest) {
            pos = at;
            rest -= tree_[at - 1];
        }
    }
    return pos;
}

void LiveSlots::clear() {
    alive_.clear();
    tree_.clear();
    live_ = 0;
}
