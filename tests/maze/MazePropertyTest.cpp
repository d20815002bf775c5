// Over many seeds and every size: the placed tiles read back as one connected maze.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "maze/MazeTestSupport.h"

namespace {

using maze_test::MazeTest;
using maze_test::SidesOf;
using maze_test::TileSides;

struct ReadBack {
    int cells = 0;       // tiles found
    int doubled = 0;     // cells with more than one tile
    int mismatched = 0;  // sides open on one tile and closed on its neighbour
    int openOuter = 0;   // sides open to the outside
    int passages = 0;    // openings between two cells
    int components = 0;  // separate parts of the maze
    int leftBorderBreaks = 0;  // tiles on x = 0 whose left side is open
};

// Rebuilds the maze from nothing but the tiles' names and positions.
ReadBack Read(const std::vector<eng::GameObject*>& tiles, int size) {
    ReadBack r;
    std::vector<const TileSides*> grid(static_cast<size_t>(size * size), nullptr);
    const float c = size * 0.5f - 0.5f;
    for (eng::GameObject* t : tiles) {
        eng::Vec3 p = t->transform().position();
        int x = static_cast<int>(std::lround(p.x + c)), y = static_cast<int>(std::lround(p.y + c));
        if (x < 0 || y < 0 || x >= size || y >= size) continue;
        auto& slot = grid[static_cast<size_t>(y * size + x)];
        if (slot) ++r.doubled;
        slot = SidesOf(t->name);
        ++r.cells;
        if (x == 0 && slot->left) ++r.leftBorderBreaks;
    }
    std::vector<int> parent(grid.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    auto at = [&](int x, int y) { return grid[static_cast<size_t>(y * size + x)]; };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const TileSides* s = at(x, y);
            if (!s) continue;
            if (x == 0 && s->left) ++r.openOuter;
            if (y == 0 && s->down) ++r.openOuter;
            if (x == size - 1 && s->right) ++r.openOuter;
            if (y == size - 1 && s->up) ++r.openOuter;
            if (x + 1 < size && at(x + 1, y)) {
                if (s->right != at(x + 1, y)->left) ++r.mismatched;
                if (s->right) { ++r.passages; parent[root(y * size + x)] = root(y * size + x + 1); }
            }
            if (y + 1 < size && at(x, y + 1)) {
                if (s->up != at(x, y + 1)->down) ++r.mismatched;
                if (s->up) { ++r.passages; parent[root(y * size + x)] = root((y + 1) * size + x); }
            }
        }
    for (int i = 0; i < static_cast<int>(grid.size()); ++i)
        if (grid[static_cast<size_t>(i)] && root(i) == i) ++r.components;
    return r;
}

TEST_F(MazeTest, EverySizeReadsBackAsOneMazeWithAtMostOneLoop) {
    // A few seeds per size keep the suite quick under the sanitizers.
    constexpr int kSeedsPerSize = 3;
    for (int size = 6; size <= 60; size += 2) {
        for (int k = 0; k < kSeedsPerSize; ++k) {
            bool randomize = k % 2 == 1;
            bool cycling = k == 2;
            std::uint32_t seed = static_cast<std::uint32_t>(size * 131 + k);
            eng::Random::Seed(seed);
            gen->randomize = randomize;
            gen->cycling = cycling;
            gen->GenerateMaze(size, 0, false);
            ASSERT_TRUE(RunToFinish(4L * size * size)) << "size " << size;
            ReadBack r = Read(Tiles(), size);
            const int cells = size * size;
            std::string where = "size " + std::to_string(size) + " seed " + std::to_string(seed);
            EXPECT_EQ(r.cells, cells) << where;
            EXPECT_EQ(r.doubled, 0) << where;
            EXPECT_EQ(r.mismatched, 0) << where;
            EXPECT_EQ(r.components, 1) << where;
            // A spanning tree has cells - 1 passages; each passage beyond that is a loop.
            int loops = r.passages - (cells - 1);
            EXPECT_GE(loops, 0) << where;
            if (!cycling) {
                EXPECT_LE(loops, 1) << where;
                EXPECT_EQ(r.openOuter, 0) << where;
                EXPECT_EQ(r.leftBorderBreaks, 0) << where;
            } else {
                // Each knocked-out wall adds at most one loop or one hole in the border.
                EXPECT_LE(loops + r.openOuter, 1 + size / 2) << where;
            }
            ClearLevel();
        }
    }
}

}  // namespace
