// The cells of a sparse grid, each a list of numbers, found by their cell key through an
// open-addressed table. Lists emptied stay with their room, so the next level's walls
// fill the same cells without a heap call; Shrink drops the empty ones when they pile
// up. Internal to src/engine/physics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class CellMap2D {
public:
    using List = std::vector<std::uint32_t>;

    // The cell's list, or nullptr when it has none.
    List* Find(std::uint64_t key) {
        if (slots_.empty()) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.list == kEmpty) return nullptr;
            if (s.key == key) return &lists_[s.list];
        }
    }
    // The cell's list, made empty when it has none.
    List& Get(std::uint64_t key) {
        if ((lists_.size() + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? kFirstSlots : slots_.size() * 2);
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.list == kEmpty) {
                s = {key, static_cast<std::uint32_t>(lists_.size())};
                keys_.push_back(key);
                return lists_.emplace_back();
            }
            if (s.key == key) return lists_[s.list];
        }
    }
    // Every list, with its key.
    template <class F>
    void ForEach(F&& visit) {
        for (size_t i = 0; i < lists_.size(); ++i) visit(keys_[i], lists_[i]);
    }
    // Every list emptied, its room kept.
    void EmptyAll() {
        for (List& l : lists_) l.clear();
    }
    // Drops the cells whose lists are empty.
    void Shrink() {
        size_t kept = 0;
        for (size_t i = 0; i < lists_.size(); ++i) {
            if (lists_[i].empty()) continue;
            if (kept != i) {
                lists_[kept] = std::move(lists_[i]);
                keys_[kept] = keys_[i];
            }
            ++kept;
        }
        lists_.resize(kept);
        keys_.resize(kept);
        Rehash(slots_.size());
    }
    size_t size() const { return lists_.size(); }

private:
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t list = kEmpty;
    };
    static constexpr std::uint32_t kEmpty = ~std::uint32_t{0};
    static constexpr size_t kFirstSlots = 256;

    size_t Home(std::uint64_t key) const {
        // Fibonacci hashing: neighbouring cells land far apart.
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
    }
    void Rehash(size_t count) {
        if (count < kFirstSlots) count = kFirstSlots;
        while (count < 2 * (lists_.size() + 1)) count *= 2;
        slots_.assign(count, Slot{});
        mask_ = count - 1;
        for (size_t i = 0; i < lists_.size(); ++i)
            for (size_t j = Home(keys_[i]);; j = (j + 1) & mask_)
                if (slots_[j].list == kEmpty) {
                    slots_[j] = {keys_[i], static_cast<std::uint32_t>(i)};
                    break;
                }
    }

    std::vector<Slot> slots_;  // a power of two, at most half full
    size_t mask_ = 0;
    std::vector<List> lists_;
    std::vector<std::uint64_t> keys_;  // of each list
};

}  // namespace eng
