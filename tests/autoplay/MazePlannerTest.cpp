// Paths through a maze read from wall lists.
#include <gtest/gtest.h>

#include <random>
#include <vector>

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

// On a grid with loops, where several shortest paths exist, the path is the one the walk
// along the goal's full distance map takes: the first side, in the order right, left, up,
// down, that comes one step nearer.
TEST(MazePlanner, PathsInAGridWithLoopsAreTheWalkAlongTheGoalsDistances) {
    const int n = 12;
    Grid g(n);
    std::mt19937 rng(5);
    for (int i = 0; i < 260; ++i) {
        PointList& walls = (rng() % 2) ? g.vert : g.horiz;
        if (walls.size() > 0) walls.RemoveFirst(walls[rng() % walls.size()]);
    }
    MazePlanner p(n, g.vert, g.horiz);
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    int found = 0;
    for (int i = 0; i < 200; ++i) {
        const MazePlanner::Cell from{static_cast<int>(rng() % n), static_cast<int>(rng() % n)};
        const MazePlanner::Cell to{static_cast<int>(rng() % n), static_cast<int>(rng() % n)};
        const std::vector<int> dist = p.Distances(to);
        std::vector<MazePlanner::Cell> want;
        if (dist[p.Index(from)] >= 0) {
            want.push_back(from);
            for (MazePlanner::Cell c = from; !(c == to);) {
                for (int d = 0; d < 4; ++d) {
                    const MazePlanner::Cell next{c.x + dx[d], c.y + dy[d]};
                    if (p.Open(c, dx[d], dy[d]) && dist[p.Index(next)] == dist[p.Index(c)] - 1) {
                        c = next;
                        break;
                    }
                }
                want.push_back(c);
            }
            ++found;
        }
        EXPECT_EQ(p.Path(from, to), want) << from.x << "," << from.y << " to " << to.x << "," << to.y;
    }
    EXPECT_GT(found, 100) << "most cells should join up";
}

}  // namespace
