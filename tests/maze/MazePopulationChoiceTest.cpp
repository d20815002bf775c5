// The population's choices on their own, with the spawning recorded instead of done.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "maze/MazePopulation.h"

namespace {

using Point = MazePopulation::Point;

// Every size: each zombie on an interior cell centre, farther than the clearance from the
// entrance, with the entrance and exit where the shift puts them.
TEST(MazePopulationChoice, ZombiesStandOnFarInteriorCellCentresAtEverySize) {
    for (int size = 6; size <= 60; size += 2) {
        eng::Random::Seed(static_cast<std::uint32_t>(size));
        const float c = size * 0.5f - 0.5f;
        const Point s{-c, c}, e{c, -c};
        std::vector<Point> placed;
        int zombies = 12;
        MazePopulation::PlaceZombies(zombies, s, e, [&](Point at) {
            placed.push_back(at);
            return true;
        });
        EXPECT_EQ(zombies, 0);
        ASSERT_EQ(placed.size(), 12u) << "size " << size;
        for (Point z : placed) {
            EXPECT_GT(Point::Distance(z, s), MazePopulation::kZombieClearance) << "size " << size;
            // Interior: one cell in from every border, on a centre (x + c) - 0.5 whole.
            const float gx = z.x + c, gy = z.y + c;
            EXPECT_GE(gx, 1.0f);
            EXPECT_LE(gx, size - 2.0f);
            EXPECT_GE(gy, 1.0f);
            EXPECT_LE(gy, size - 2.0f);
            EXPECT_EQ(gx, std::round(gx)) << "size " << size << " x " << z.x;
            EXPECT_EQ(gy, std::round(gy)) << "size " << size << " y " << z.y;
        }
    }
}

// An item the scene could not make is owed no longer, and is not counted as placed.
TEST(MazePopulationChoice, ItemsThatCouldNotBeMadeAreNotCounted) {
    eng::Random::Seed(4);
    const MazePopulation population(10, {0, 9}, {9, 0});
    std::vector<Point> deadEnds = {{3, 3}, {4, 4}, {0, 9}};
    const std::vector<GridPoint> carved = {{3, 3}, {4, 4}, {5, 5}};
    int owed = 5, placed = 0, calls = 0;
    population.PlaceItems(deadEnds, CellPoints(carved), {0, 0}, 2, owed, placed, [&](int index, Point) {
        EXPECT_TRUE(index == 0 || index == 1);
        ++calls;
        return calls != 2;
    });
    EXPECT_TRUE(deadEnds.empty());
    EXPECT_EQ(owed, 0);
    // Two dead ends off the doors and the one extra item: three tries, one failed.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(placed, 2);
}

}  // namespace
