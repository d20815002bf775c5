// A list that keeps its order while entries are taken from anywhere in it.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "maze/LiveSlots.h"

// Entries stay in slots that are only appended; taking one leaves a hole, so the i-th
// entry is found and taken in O(log n) and nothing behind it moves (a vector's erase
// from the middle made the carvings quadratic).
template <class T>
class TakeList {
public:
    TakeList() = default;
    TakeList(std::initializer_list<T> items) {
        for (const T& t : items) push_back(t);
    }

    size_t size() const { return live_.live(); }
    bool empty() const { return live_.live() == 0; }
    void push_back(const T& item) {
        slots_.push_back(item);
        live_.Append();
    }
    // Entry `i` in list order, i < size().
    const T& operator[](size_t i) const { return slots_[live_.SlotOf(i)]; }
    // Takes out entry `i`, i < size(); later entries move up by one.
    T TakeAt(size_t i) {
        const size_t slot = live_.SlotOf(i);
        live_.Kill(slot);
        return slots_[slot];
    }
    void clear() {
        slots_.clear();
        live_.clear();
    }
    // The entries in order.
    std::vector<T> items() const {
        std::vector<T> out;
        out.reserve(live_.live());
        for (size_t s = 0; s < slots_.size(); ++s)
            if (live_.alive(s)) out.push_back(slots_[s]);
        return out;
    }

private:
    std::vector<T> slots_;
    LiveSlots live_;
};
