// Positions among the live entries of an append-only array of slots with holes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Which slots are live, with a Fenwick tree over them: the slot of the i-th live entry and
// the live slots before a slot, each in O(log n). Slots are only appended; taking one out
// leaves a hole, so nothing behind it moves.
class LiveSlots {
public:
    size_t slots() const { return alive_.size(); }
    size_t live() const { return live_; }
    bool alive(size_t slot) const { return alive_[slot] != 0; }
    // Appends a live slot; returns its number.
    size_t Append();
    // Makes a live slot a hole.
    void Kill(size_t slot);
    size_t LiveBefore(size_t slot) const;
    // The slot of the `i`-th live entry, i < live().
    size_t SlotOf(size_t i) const;
    void clear();

private:
    std::vector<std::uint8_t> alive_;
    // 1-based: node i covers the slots (i - lowbit(i), i].
    std::vector<std::uint32_t> tree_;
    size_t live_ = 0;
};
