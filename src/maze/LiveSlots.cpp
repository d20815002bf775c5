// The live-slot bits and the Fenwick tree over their words.
#include "maze/LiveSlots.h"

#include <bit>

size_t LiveSlots::LiveBeforeWord(size_t w) const {
    size_t sum = 0;
    for (size_t i = w; i > 0; i &= i - 1) sum += tree_[i - 1];
    return sum;
}

size_t LiveSlots::Append() {
    const size_t slot = slots_++;
    const size_t w = slot >> 6;
    if (w == bits_.size()) {
        bits_.push_back(0);
        // The new node covers this word (empty yet) and the words before it in its range.
        const size_t i = w + 1, low = i & (~i + 1);
        tree_.push_back(static_cast<std::uint32_t>(LiveBeforeWord(w) - LiveBeforeWord(i - low)));
    }
    bits_[w] |= std::uint64_t{1} << (slot & 63);
    // Nodes past the last word do not exist yet, so only the last word's own node counts it.
    ++tree_[w];
    ++live_;
    return slot;
}

void LiveSlots::Kill(size_t slot) {
    const size_t w = slot >> 6;
    bits_[w] &= ~(std::uint64_t{1} << (slot & 63));
    for (size_t i = w + 1; i <= tree_.size(); i += i & (~i + 1)) --tree_[i - 1];
    --live_;
}

size_t LiveSlots::LiveBefore(size_t slot) const {
    const size_t w = slot >> 6;
    size_t sum = LiveBeforeWord(w);
    if (w < bits_.size()) sum += static_cast<size_t>(std::popcount(bits_[w] & ((std::uint64_t{1} << (slot & 63)) - 1)));
    return sum;
}

size_t LiveSlots::SlotOf(size_t i) const {
    if (live_ == slots_) return i;
    // Descend the tree for the last word whose words before it hold at most i live slots.
    size_t pos = 0, rest = i;
    for (size_t step = std::bit_floor(tree_.size()); step > 0; step >>= 1) {
        const size_t at = pos + step;
        if (at <= tree_.size() && tree_[at - 1] <= rest) {
            pos = at;
            rest -= tree_[at - 1];
        }
    }
    // The rest-th live bit of word pos.
    std::uint64_t word = bits_[pos];
    for (; rest > 0; --rest) word &= word - 1;
    return (pos << 6) + static_cast<size_t>(std::countr_zero(word));
}

void LiveSlots::clear() {
    bits_.clear();
    tree_.clear();
    slots_ = 0;
    live_ = 0;
}
