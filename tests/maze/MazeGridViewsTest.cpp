// The grid's walls put up and knocked out by hand, and read back as world points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "maze/MazeGridViews.h"

namespace {

using Point = eng::Vec2;

// Every standing wall of one orientation in list order, asked of the grid wall by wall.
std::vector<Point> StandingByWalk(const MazeGrid2d& g, bool vertical) {
    std::vector<Point> out;
    for (GridWall w : g.AllWalls(vertical))
        if (g.Standing(w)) out.push_back(WallPoints::MidpointOf(w));
    return out;
}

TEST(MazeGridViews, WallListsFollowKnockedOutWallsInListOrder) {
    MazeGrid2d g;
    g.Reset(4);
    const GridWall knocked[] = {{true, {-1, 0}}, {true, {1, 2}}, {false, {3, 3}}, {false, {0, -1}}, {true, {3, 3}}};
    for (GridWall w : knocked) g.SetStanding(w, false);
    g.SetStanding({true, {1, 2}}, false);  // already down: counted once
    g.SetStanding({true, {4, 0}}, false);  // off the grid: ignored
    g.SetStanding({false, {2, 4}}, true);
    for (bool vertical : {false, true}) {
        const WallPoints view(g, vertical);
        const std::vector<Point> want = StandingByWalk(g, vertical);
        ASSERT_EQ(view.size(), want.size());
        EXPECT_EQ(g.standingCount(vertical), 4u * 5u - (vertical ? 3u : 2u));
        EXPECT_EQ(view.points(), want);
        for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(view[i], want[i]) << "entry " << i;
    }
    EXPECT_EQ(WallPoints(g, true)[0], Point(0.5f, 0));
    EXPECT_EQ(WallPoints(g, false)[0], Point(1, -0.5f));
    g.SetStanding({true, {1, 2}}, true);
    EXPECT_EQ(g.standingCount(true), 18u);
    EXPECT_TRUE(WallPoints(g, true).Contains({1.5f, 2}));
}

TEST(MazeGridViews, ContainsAnswersOnlyForStandingMidpointsOfItsOrientation) {
    MazeGrid2d g;
    g.Reset(3);
    g.SetStanding({true, {0, 1}}, false);
    const WallPoints vert(g, true), horiz(g, false);
    struct Case {
        Point p;
        bool vertical, horizontal;
    } cases[] = {
        {{-0.5f, 0}, true, false},  // the outer left wall
        {{0.5f, 1}, false, false},  // knocked out
        {{0.5f, 2}, true, false},
        {{2.5f, 2}, true, false},   // the outer right wall
        {{3.5f, 2}, false, false},  // past the grid
        {{1, -0.5f}, false, true},
        {{-0.0f, 2.5f}, false, true},
        {{0.25f, 1}, false, false},
        {{1, 1}, false, false},  // a cell, not a wall
        {{std::nanf(""), 1}, false, false},
        {{1e30f, 0.5f}, false, false},
        {{-1e30f, 1e30f}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vert.Contains(c.p), c.vertical) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(horiz.Contains(c.p), c.horizontal) << c.p.x << ", " << c.p.y;
    }
}

TEST(MazeGridViews, CellPointsReadTheCellsInOrder) {
    const std::vector<GridPoint> cells = {{2, 0}, {0, 3}, {1, 1}};
    const CellPoints view(cells);
    ASSERT_EQ(view.size(), 3u);
    EXPECT_EQ(view[1], Point(0, 3));
    EXPECT_EQ(std::vector<Point>(view.begin(), view.end()), (std::vector<Point>{{2, 0}, {0, 3}, {1, 1}}));
}

}  // namespace
