// The maze's point list against a plain vector: order, membership and removals agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "maze/PointList.h"

namespace {

using Point = PointList::Point;

// The size check comes first because a failed ASSERT returns from here, which keeps the indexing
// below in range. It ends only this helper; the calling test runs on.
void ExpectSame(const PointList& list, const std::vector<Point>& ref, int step) {
    ASSERT_EQ(list.size(), ref.size()) << "after step " << step;
    std::vector<Point> walked(list.begin(), list.end());
    ASSERT_EQ(walked, ref) << "after step " << step;
    // Iteration has covered every entry, so operator[] is only sampled, at seven places at most:
    // 20 entries give a stride of 3 and indices 0, 3, up to 18.
    for (size_t i = 0; i < ref.size(); i += 1 + ref.size() / 7) EXPECT_EQ(list[i], ref[i]) << "entry " << i;
}

TEST(PointListTest, RandomEditsMatchAVectorWalkedFromTheFront) {
    // Few distinct points, so duplicates are common: "the first equal entry" matters.
    std::mt19937 rng(12345);
    // Seven values per axis make 49 distinct points, and halves are exact in float, so equality is
    // reliable. Of ten op values, five append, three remove by value and two by index.
    std::uniform_int_distribution<int> coord(-3, 3), op(0, 9);
    PointList list;
    std::vector<Point> ref;
    for (int step = 0; step < 4000; ++step) {
        Point p{coord(rng) * 0.5f, coord(rng) * 0.5f};
        int o = op(rng);
        // An empty list always gets an append; otherwise ref.size() - 1 below would wrap round.
        if (o < 5 || ref.empty()) {
            list.push_back(p);
            ref.push_back(p);
        } else if (o < 8) {
            auto it = std::find(ref.begin(), ref.end(), p);
            // The index must be asked for before RemoveFirst changes the list, and `it` used
            // before the erase invalidates it.
            EXPECT_EQ(list.IndexOf(p), it == ref.end() ? -1 : it - ref.begin());
            EXPECT_EQ(list.RemoveFirst(p), it != ref.end());
            if (it != ref.end()) ref.erase(it);
        } else {
            size_t i = std::uniform_int_distribution<size_t>(0, ref.size() - 1)(rng);
            list.RemoveAt(i);
            ref.erase(ref.begin() + static_cast<long>(i));
        }
        EXPECT_EQ(list.Contains(p), std::find(ref.begin(), ref.end(), p) != ref.end());
        if (step % 97 == 0) ExpectSame(list, ref, step);
    }
    ExpectSame(list, ref, 4000);
}

TEST(PointListTest, ShrinksFarAndStillKeepsOrder) {
    // Removing most of a long list from the front and the middle, as carving does.
    PointList list;
    std::vector<Point> ref;
    for (int i = 0; i < 3000; ++i) {
        // All 3000 points differ, so removing ref[i] by value takes out the very entry that the
        // vector erases by index.
        Point p{static_cast<float>(i % 61), static_cast<float>(i / 61)};
        list.push_back(p);
        ref.push_back(p);
    }
    for (int k = 0; k < 2900; ++k) {
        // The stride scatters the removals: k = 0 takes the front, k = 1 takes 7919 % 2999 = 1921.
        size_t i = (k * 7919u) % ref.size();
        EXPECT_TRUE(list.RemoveFirst(ref[i]));
        ref.erase(ref.begin() + static_cast<long>(i));
    }
    ExpectSame(list, ref, 2900);
    // An append after the shrinking must still land behind the 100 survivors.
    list.push_back({0.5f, 0.5f});
    ref.push_back({0.5f, 0.5f});
    ExpectSame(list, ref, 2901);
}

TEST(PointListTest, SignedZerosAreOnePointAndNaNIsNone) {
    PointList list;
    // -0.0f equals 0.0f though their bits differ, so a lookup going by raw bits would miss this
    // entry.
    list.push_back({-0.0f, 1});
    EXPECT_TRUE(list.Contains({0.0f, 1}));
    EXPECT_EQ(list.IndexOf({0.0f, 1}), 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN equals nothing, itself included: the entry counts towards the size but cannot be found
    // or removed by value.
    list.push_back({nan, 1});
    EXPECT_FALSE(list.Contains({nan, 1}));
    EXPECT_FALSE(list.RemoveFirst({nan, 1}));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(list.RemoveFirst({0.0f, 1}));
    EXPECT_EQ(list.size(), 1u);
    list.RemoveAt(5);  // out of range: nothing happens
    EXPECT_EQ(list.size(), 1u);
}

}  // namespace
