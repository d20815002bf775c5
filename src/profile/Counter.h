// Counters kept in the preferences: one more, but never past the largest integer.
#pragma once

#include <climits>

struct Counter {
    // A stored counter may hold any integer (a long life, or a hand edit); stepping it
    // stays at INT_MAX instead of wrapping to a negative count.
    static constexpr int Next(int value) { return value == INT_MAX ? value : value + 1; }
    // value + step for a step of at least 0, saturating at INT_MAX.
    static constexpr int Add(int value, int step) { return value > INT_MAX - step ? INT_MAX : value + step; }
};
