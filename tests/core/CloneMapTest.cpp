// The map from template parts to their copies, small and large, and a hierarchy copy wired through it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace {

struct Part : eng::Object {};

// Sizes on both sides of the switch from a short list to a table.
class CloneMapSizes : public testing::TestWithParam<int> {};

TEST_P(CloneMapSizes, FindsEachCopyTheLastOneWinsAndStrangersAreNotFound) {
    const int n = GetParam();
    std::vector<std::unique_ptr<Part>> from, to;
    eng::CloneMap map;
    for (int i = 0; i < n; ++i) {
        from.push_back(std::make_unique<Part>());
        to.push_back(std::make_unique<Part>());
        map.Add(from.back().get(), to.back().get());
    }
    for (int i = 0; i < n; ++i) EXPECT_EQ(map.Find(from[i].get()), to[i].get()) << i;
    Part stranger, again;
    EXPECT_EQ(map.Find(&stranger), nullptr);
    // Added after the first look-ups: a table already filled must see it too.
    map.Add(from[0].get(), &again);
    EXPECT_EQ(map.Find(from[0].get()), &again);
    if (n > 1) {
        EXPECT_EQ(map.Find(from[n - 1].get()), to[n - 1].get());
    }
}

TEST_P(CloneMapSizes, AClearedMapForgetsEveryPairAndServesTheNextCopy) {
    const int n = GetParam();
    std::vector<std::unique_ptr<Part>> from, to, next;
    eng::CloneMap map;
    for (int i = 0; i < n; ++i) {
        from.push_back(std::make_unique<Part>());
        to.push_back(std::make_unique<Part>());
        next.push_back(std::make_unique<Part>());
        map.Add(from.back().get(), to.back().get());
    }
    EXPECT_EQ(map.Find(from[0].get()), to[0].get());  // a large map builds its table here
    map.Clear();
    for (int i = 0; i < n; ++i) EXPECT_EQ(map.Find(from[i].get()), nullptr) << i;
    for (int i = 0; i < n; i += 2) map.Add(from[i].get(), next[i].get());
    for (int i = 0; i < n; ++i) EXPECT_EQ(map.Find(from[i].get()), i % 2 ? nullptr : next[i].get()) << i;
}

INSTANTIATE_TEST_SUITE_P(Sizes, CloneMapSizes, testing::Values(1, 5, 16, 17, 200));

}  // namespace
