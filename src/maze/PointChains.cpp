// The flat point table: probing, growth and backward-shift removal.
#include "maze/PointChains.h"

#include <utility>

size_t PointChains::Mix(std::uint64_t h) {
    // Every bit of both floats reaches the low bits the table takes: maze points differ
    // in few bits (halves and small integers).
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return static_cast<size_t>(h);
}

PointChains::Chain* PointChains::Find(std::uint64_t key) {
    if (table_.empty()) return nullptr;
    const size_t mask = table_.size() - 1;
    for (size_t i = Home(key);; i = (i + 1) & mask) {
        Entry& e = table_[i];
        if (e.chain.head == kNone) return nullptr;
        if (e.key == key) return &e.chain;
    }
}

std::pair<PointChains::Chain*, bool> PointChains::Insert(std::uint64_t key, Chain chain) {
    // At most half full, so probe runs stay short.
    if ((count_ + 1) * 2 > table_.size()) Grow();
    const size_t mask = table_.size() - 1;
    for (size_t i = Home(key);; i = (i + 1) & mask) {
        Entry& e = table_[i];
        if (e.chain.head == kNone) {
            e.key = key;
            e.chain = chain;
            ++count_;
            return {&e.chain, true};
        }
        if (e.key == key) return {&e.chain, false};
    }
}

void PointChains::Erase(Chain* at) {
    const size_t mask = table_.size() - 1;
    size_t hole = static_cast<size_t>(reinterpret_cast<Entry*>(reinterpret_cast<char*>(at) - offsetof(Entry, chain)) -
                                      table_.data());
    table_[hole].chain = Chain{};
    --count_;
    // Entries after the hole whose home lies at or before it move up into it, so that no
    // probe run is broken.
    for (size_t i = (hole + 1) & mask; table_[i].chain.head != kNone; i = (i + 1) & mask) {
        const size_t home = Home(table_[i].key);
        if (((i - home) & mask) >= ((i - hole) & mask)) {
            table_[hole] = table_[i];
            table_[i].chain = Chain{};
            hole = i;
        }
    }
}

void PointChains::Grow() {
    std::vector<Entry> old;
    old.swap(table_);
    table_.assign(old.empty() ? 64 : old.size() * 2, Entry{0, Chain{}});
    count_ = 0;
    for (const Entry& e : old)
        if (e.chain.head != kNone) Insert(e.key, e.chain);
}

void PointChains::clear() {
    table_.clear();
    count_ = 0;
}
