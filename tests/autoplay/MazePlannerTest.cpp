// Paths through a maze read from wall lists.
#include <gtest/gtest.h>

#include "autoplay/MazePlanner.h"
#include "maze/PointList.h"

namespace {

// A 3 x 3 grid with every wall, then the given walls opened.
struct Grid {
    PointList vert, horiz;
    explicit Grid(int n) {
        for (int y = 0; y <= n; ++y)
            for (int x = 0; x < n; ++x) horiz.push_back({static_cast<float>(x), y - 0.5f});
        for (int y = 0; y < n; ++y)
            for (int x = 0; x <= n; ++x) vert.push_back({x - 0.5f, static_cast<float>(y)});
    }
};

TEST(MazePlanner, FollowsTheOnlyCorridorAndCellsMapToTheCentredWorld) {
    Grid g(3);
    // An S-shaped corridor: (0,2) -> (2,2) -> down -> (0,1) -> down -> (2,0).
    g.vert.RemoveFirst({0.5f, 2});
    g.vert.RemoveFirst({1.5f, 2});
    g.horiz.RemoveFirst({2, 1.5f});
    g.vert.RemoveFirst({1.5f, 1});
    g.vert.RemoveFirst({0.5f, 1});
    g.horiz.RemoveFirst({0, 0.5f});
    g.vert.RemoveFirst({0.5f, 0});
    g.vert.RemoveFirst({1.5f, 0});
    MazePlanner p(3, g.vert, g.horiz);
    auto path = p.Path({0, 2}, {2, 0});
    ASSERT_EQ(path.size(), 9u);
    EXPECT_EQ(path[3], (MazePlanner::Cell{2, 1}));
    EXPECT_FALSE(p.Open({0, 2}, 0, -1));
    EXPECT_TRUE(p.Open({2, 2}, 0, -1));
    EXPECT_EQ(p.CellAt(p.CentreOf({2, 0})), (MazePlanner::Cell{2, 0}));
    EXPECT_EQ(p.CentreOf({0, 2}), (eng::Vec2{-1, 1}));
}

TEST(MazePlanner, ClosedCellsAreUnreachable) {
    Grid g(3);
    MazePlanner p(3, g.vert, g.horiz);
    EXPECT_TRUE(p.Path({0, 0}, {2, 2}).empty());
    EXPECT_EQ(p.Path({1, 1}, {1, 1}).size(), 1u);
    EXPECT_EQ(p.Distances({0, 0})[p.Index({1, 0})], -1);
}

}  // namespace
