// The flat point table against a map, through growth and removals that wrap around its end.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "maze/PointChains.h"

namespace {

TEST(PointChains, FindsWhatAMapFindsThroughInsertsAndRemovals) {
    std::mt19937 rng(3);
    PointChains table;
    std::map<std::uint64_t, std::uint32_t> model;  // key to chain head
    // Keys from a small range, so that runs of neighbours form and removals shift them.
    std::uniform_int_distribution<std::uint64_t> key(0, 5000);
    for (std::uint32_t op = 0; op < 60000; ++op) {
        const std::uint64_t k = key(rng) << 32 | key(rng) % 7;
        if (rng() % 3 != 0) {
            auto [chain, fresh] = table.Insert(k, {op, op});
            auto [it, added] = model.try_emplace(k, op);
            ASSERT_EQ(fresh, added);
            ASSERT_EQ(chain->head, it->second);
        } else if (PointChains::Chain* chain = table.Find(k)) {
            ASSERT_TRUE(model.count(k));
            table.Erase(chain);
            model.erase(k);
        } else {
            ASSERT_FALSE(model.count(k));
        }
        ASSERT_EQ(table.size(), model.size());
        if (op % 5000 == 0)
            for (const auto& [mk, head] : model) {
                const PointChains::Chain* found = table.Find(mk);
                ASSERT_NE(found, nullptr) << "op " << op;
                ASSERT_EQ(found->head, head);
            }
    }
    table.clear();
    EXPECT_EQ(table.Find(model.begin()->first), nullptr);
}

}  // namespace
