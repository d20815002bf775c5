// Positions among the live entries of an append-only array of slots with holes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Which slots are live, one bit each in words of 64, with a Fenwick tree over the words'
// counts: the slot of the i-th live entry and the live slots before a slot, each in
// O(log n) steps over a tree 64 times smaller than the slots (it stays in cache where a
// tree over every slot met a miss per level in a 1000 x 1000 maze). Slots are only
// appended; taking one out leaves a hole, so nothing behind it moves.
class LiveSlots {
public:
    size_t slots() const { return slots_; }
    size_t live() const { return live_; }
    bool alive(size_t slot) const { return (bits_[slot >> 6] >> (slot & 63) & 1) != 0; }
    // Appends a live slot; returns its number.
    size_t Append();
    // Makes a live slot a hole.
    void Kill(size_t slot);
    size_t LiveBefore(size_t slot) const;
    // The slot of the `i`-th live entry, i < live().
    size_t SlotOf(size_t i) const;
    void clear();

private:
    // Live slots in the words before word `w`.
    size_t LiveBeforeWord(size_t w) const;

    std::vector<std::uint64_t> bits_;
    // 1-based: node i covers the words (i - lowbit(i), i].
    std::vector<std::uint32_t> tree_;
    size_t slots_ = 0;
    size_t live_ = 0;
};
