// Paths through a maze read from wall lists.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "autoplay/MazePlanner.h"
#include "maze/MazeGridViews.h"

namespace {

// A 3 x 3 grid with every wall, then the given walls opened.
struct Grid {
    MazeGrid2d grid;
    explicit Grid(int n) { grid.Reset(n); }
    WallPoints vert() const { return WallPoints(grid, true); }
    WallPoints horiz() const { return WallPoints(grid, false); }
    // Knocks out the wall with that midpoint.
    void Open(bool vertical, eng::Vec2 midpoint) {
        GridWall w;
        ASSERT_TRUE(WallPoints(grid, vertical).WallAt(midpoint, w));
        grid.SetStanding(w, false);
    }
    void OpenVert(eng::Vec2 midpoint) { Open(true, midpoint); }
    void OpenHoriz(eng::Vec2 midpoint) { Open(false, midpoint); }
};

TEST(MazePlanner, FollowsTheOnlyCorridorAndCellsMapToTheCentredWorld) {
    Grid g(3);
    // An S-shaped corridor: (0,2) -> (2,2) -> down -> (0,1) -> down -> (2,0).
    g.OpenVert({0.5f, 2});
    g.OpenVert({1.5f, 2});
    g.OpenHoriz({2, 1.5f});
    g.OpenVert({1.5f, 1});
    g.OpenVert({0.5f, 1});
    g.OpenHoriz({0, 0.5f});
    g.OpenVert({0.5f, 0});
    g.OpenVert({1.5f, 0});
    MazePlanner p(3, g.vert(), g.horiz());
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
    MazePlanner p(3, g.vert(), g.horiz());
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
        const bool vertical = (rng() % 2) != 0;
        const WallPoints walls(g.grid, vertical);
        if (walls.size() > 0) g.Open(vertical, walls[rng() % walls.size()]);
    }
    MazePlanner p(n, g.vert(), g.horiz());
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
