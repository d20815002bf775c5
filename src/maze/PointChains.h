// A flat hash table from a point's key to the chain of list slots holding that point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Open addressing with linear probing and backward-shift removal: one probe run in one
// array, where a table of nodes met a cache miss per step (a 1000 x 1000 maze lists two
// million walls). Entries move on insertion and removal, so a pointer from Find or Insert
// holds only until the next change.
class PointChains {
public:
    static constexpr std::uint32_t kNone = 0xffffffffu;
    // The live slots of one point, first and last.
    struct Chain {
        std::uint32_t head = kNone, tail = kNone;
    };

    size_t size() const { return count_; }
    // The chain of `key`, or nullptr.
    Chain* Find(std::uint64_t key);
    const Chain* Find(std::uint64_t key) const { return const_cast<PointChains*>(this)->Find(key); }
    // The chain of `key`, made as `chain` when there is none; true when it was made.
    std::pair<Chain*, bool> Insert(std::uint64_t key, Chain chain);
    // Takes out the entry `at` points to (from Find or Insert).
    void Erase(Chain* at);
    void clear();

private:
    struct Entry {
        std::uint64_t key;
        Chain chain;  // an empty entry has head kNone: a listed point always has a slot
    };
    static size_t Mix(std::uint64_t key);
    size_t Home(std::uint64_t key) const { return Mix(key) & (table_.size() - 1); }
    void Grow();

    std::vector<Entry> table_;
    size_t count_ = 0;
};
