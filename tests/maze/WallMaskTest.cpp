// The finish's wall bitmap answers every membership test as the wall list itself does.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "maze/PointList.h"
#include "maze/WallMask.h"

namespace {

using P = PointList::Point;

TEST(WallMask, AnswersAsTheListForPointsOnAndOffTheGridInsideAndOutside) {
    const int size = 6;
    PointList list;
    for (int x = -1; x < size; ++x)
        for (int y = 0; y < size; ++y) list.push_back(P{x + 0.5f, static_cast<float>(y)});
    list.push_back(P{2.25f, 1.0f});     // off the half-unit grid
    list.push_back(P{40.5f, 3.0f});     // far outside the maze
    list.push_back(P{-0.0f, 2.5f});     // a negative zero
    list.RemoveFirst(P{1.5f, 2.0f});    // carved away
    list.RemoveFirst(P{3.5f, 4.0f});
    const WallMask mask(list, size);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<P> probes = {{2.25f, 1.0f}, {40.5f, 3.0f}, {0.0f, 2.5f}, {-0.0f, 2.5f}, {1.5f, 2.0f},
                             {3.5f, 4.0f},  {nan, 1.0f},   {1.0f, nan},  {2.75f, 1.0f}, {-3.5f, 0.0f}};
    for (float x = -3; x <= size + 3; x += 0.25f)
        for (float y = -3; y <= size + 3; y += 0.25f) probes.push_back({x, y});
    int present = 0;
    for (const P& p : probes) {
        EXPECT_EQ(mask.Contains(p), list.Contains(p)) << "(" << p.x << ", " << p.y << ")";
        present += list.Contains(p);
    }
    EXPECT_GT(present, 30);
}

}  // namespace
