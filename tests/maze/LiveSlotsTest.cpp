// The live-slot positions against a plain list of the live slots, over random appends and holes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "maze/LiveSlots.h"

namespace {

TEST(LiveSlots, PositionsMatchAPlainListThroughAppendsAndHoles) {
    std::mt19937 rng(7);
    LiveSlots slots;
    std::vector<size_t> model;  // the live slots in order
    for (int op = 0; op < 3000; ++op) {
        // Two appends to one hole on the whole, with long runs of holes now and then.
        const bool append = model.empty() || (op / 500 % 2 == 0 ? rng() % 3 != 0 : rng() % 4 == 0);
        if (append) {
            model.push_back(slots.Append());
            ASSERT_EQ(model.back(), slots.slots() - 1);
        } else {
            const size_t i = rng() % model.size();
            ASSERT_EQ(slots.SlotOf(i), model[i]) << "op " << op;
            slots.Kill(model[i]);
            model.erase(model.begin() + static_cast<long>(i));
        }
        ASSERT_EQ(slots.live(), model.size());
        if (op % 97 == 0) {
            for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(slots.SlotOf(i), model[i]) << "op " << op;
            for (size_t s = 0; s <= slots.slots(); ++s) {
                const auto before = static_cast<size_t>(std::lower_bound(model.begin(), model.end(), s) - model.begin());
                ASSERT_EQ(slots.LiveBefore(s), before) << "op " << op << " slot " << s;
            }
        }
    }
    slots.clear();
    EXPECT_EQ(slots.live(), 0u);
    EXPECT_EQ(slots.Append(), 0u);
}

}  // namespace
