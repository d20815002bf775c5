// The wall grid, the carving step rules and the stepping routine of the maze generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>

#include "maze/MazeTestSupport.h"

namespace {

using maze_test::MazeTest;
using maze_test::Point;
using maze_test::SeedGiving;

// Walls are given by their midpoints and cells sit on whole numbers, so the outer edges lie at
// -0.5 and size - 0.5, which is 9.5 for size 10. Halves are exact in a float, so == is enough.
bool IsOuterWall(Point w, int size, bool vertical) {
    float edge = size - 0.5f;
    return vertical ? (w.x == -0.5f || w.x == edge) : (w.y == -0.5f || w.y == edge);
}

TEST_F(MazeTest, BuildWallsListsEveryWallBottomRowFirst) {
    gen->size = 6;
    gen->BuildWalls();
    // Six rows of cells have seven wall lines across them, so each list holds 6 * 7 = 42.
    ASSERT_EQ(gen->wallsHoriz().size(), 42u);
    ASSERT_EQ(gen->wallsVert().size(), 42u);
    EXPECT_EQ(gen->wallsHoriz()[0], Point(0, -0.5f));
    EXPECT_EQ(gen->wallsHoriz()[1], Point(1, -0.5f));
    EXPECT_EQ(gen->wallsHoriz()[6], Point(0, 0.5f));
    EXPECT_EQ(gen->wallsHoriz()[41], Point(5, 5.5f));
    EXPECT_EQ(gen->wallsVert()[0], Point(-0.5f, 0));
    EXPECT_EQ(gen->wallsVert()[1], Point(0.5f, 0));
    // Vertical walls run seven to a row, so entry 7 opens the row at y = 1.
    EXPECT_EQ(gen->wallsVert()[7], Point(-0.5f, 1));
    EXPECT_EQ(gen->wallsVert()[41], Point(5.5f, 5));
    std::set<std::pair<float, float>> unique;
    for (Point p : gen->wallsHoriz()) unique.insert({p.x, p.y});
    for (Point p : gen->wallsVert()) unique.insert({p.x, p.y});
    EXPECT_EQ(unique.size(), 84u);
}

// The step rules themselves are tested on the grid alone (MazeGridTest.cpp); here the
// generator's lists must say what the grid did, given the engine's draws in today's order.
TEST_F(MazeTest, CarvingListsMirrorAGridFedTheSameDraws) {
    for (int size : {6, 16}) {
        for (bool randomize : {false, true}) {
            const std::uint32_t seed = 40u + static_cast<std::uint32_t>(size) + randomize;
            eng::Random::Seed(seed);
            gen->randomize = randomize;
            gen->GenerateMaze(size, 0, false);
            ASSERT_TRUE(RunToFinish(10L * size * size));

            // Seeding again replays the generator's draws, so from here each draw has to match
            // GenerateMaze's in order and range.
            eng::Random::Seed(seed);
            // The result is unused, but the draw must be spent or x and y would come from the
            // wrong numbers.
            eng::Random::Range(0, 3);  // the dungeon type
            const int x = eng::Random::Range(0, size);
            const int y = eng::Random::Range(0, size);
            // The grid takes its random source as a function, which lets it stay among the files
            // kept to the standard library.
            MazeGrid2d grid([](int a, int b) { return eng::Random::Range(a, b); });
            grid.randomize = randomize;
            grid.Reset(size);
            grid.StartAt({x, y});
            grid.CarveAll();

            const std::string where = "size " + std::to_string(size) + " randomize " + std::to_string(randomize);
            ASSERT_EQ(gen->visPoints().size(), grid.entered().size()) << where;
            for (size_t i = 0; i < grid.entered().size(); ++i) {
                GridPoint c = grid.entered()[i];
                ASSERT_EQ(gen->visPoints()[i], Point(static_cast<float>(c.x), static_cast<float>(c.y))) << where << " entry " << i;
            }
            const std::vector<GridPoint> branches = grid.branches();
            const std::vector<Point> crossPoints = gen->crossPoints();
            ASSERT_EQ(crossPoints.size(), branches.size()) << where;
            for (size_t i = 0; i < branches.size(); ++i)
                EXPECT_EQ(crossPoints[i], Point(static_cast<float>(branches[i].x), static_cast<float>(branches[i].y)));
            // The wall lists keep the standing walls in their first order, by midpoint.
            for (bool vertical : {false, true}) {
                std::vector<Point> standing;
                for (GridWall w : grid.AllWalls(vertical))
                    if (grid.Standing(w)) {
                        auto cx = static_cast<float>(w.cell.x), cy = static_cast<float>(w.cell.y);
                        // A wall belongs to the cell on its left or below it, half a unit away.
                        // The leftmost vertical walls thus belong to column -1: cell (-1, 0) gives
                        // (-0.5, 0).
                        standing.push_back(vertical ? Point{cx + 0.5f, cy} : Point{cx, cy + 0.5f});
                    }
                const WallPoints list = vertical ? gen->wallsVert() : gen->wallsHoriz();
                EXPECT_EQ(list.points(), standing) << where << (vertical ? " vertical" : " horizontal");
            }
            EXPECT_EQ(gen->curPoint(), Point(static_cast<float>(grid.head().x), static_cast<float>(grid.head().y)));
            EXPECT_EQ(gen->lastPoint(), Point(static_cast<float>(grid.last().x), static_cast<float>(grid.last().y)));
            ClearLevel();
        }
    }
}

TEST_F(MazeTest, VisitedPointFindsOnlyEqualPoints) {
    gen->size = 4;
    gen->BuildWalls();
    gen->grid().Enter({1, 2});
    gen->grid().Enter({0, 3});
    EXPECT_TRUE(gen->VisitedPoint({1, 2}));
    EXPECT_TRUE(gen->VisitedPoint({0.0f, 3}));
    // Negative zero equals zero in a float comparison, so it has to find the same cell.
    EXPECT_TRUE(gen->VisitedPoint({-0.0f, 3}));
    EXPECT_FALSE(gen->VisitedPoint({2, 1}));
    // Rounding to the nearest cell would wrongly find (1, 2) here.
    EXPECT_FALSE(gen->VisitedPoint({1, 2.0001f}));
    EXPECT_FALSE(gen->VisitedPoint({1, 5}));
    // Neither NaN nor 1e30 fits an int, and converting such a float is undefined in C++, so a
    // lookup that converts must turn them away first.
    EXPECT_FALSE(gen->VisitedPoint({std::nanf(""), 2}));
    EXPECT_FALSE(gen->VisitedPoint({1e30f, 2}));
}

TEST_F(MazeTest, DeleteRandomWallsTakesOneWallPerCountFromEitherList) {
    gen->size = 10;
    gen->BuildWalls();
    eng::Random::Seed(5);
    gen->DeleteRandomWalls(5);
    // Size 10 gives 10 * 11 = 110 walls per list; each count takes exactly one wall, whichever
    // list it comes from.
    EXPECT_EQ(gen->wallsVert().size() + gen->wallsHoriz().size(), 2u * 110u - 5u);
    // Over many removals both lists lose walls, outer ones included.
    gen->DeleteRandomWalls(120);
    // Of the 125 walls removed by now, each list must have lost more than 20, which a draw stuck
    // on one orientation would fail.
    EXPECT_LT(gen->wallsVert().size(), 110u - 20u);
    EXPECT_LT(gen->wallsHoriz().size(), 110u - 20u);
    int outer = 0;
    for (Point w : gen->wallsVert()) outer += IsOuterWall(w, 10, true);
    for (Point w : gen->wallsHoriz()) outer += IsOuterWall(w, 10, false);
    EXPECT_LT(outer, 80);
}

// The extra openings take the wall at the drawn index among the chosen orientation's standing walls.
TEST_F(MazeTest, DeleteRandomWallsTakesTheDrawnEntryOfTheDrawnList) {
    gen->size = 10;
    gen->BuildWalls();
    gen->grid().SetStanding({true, {-1, 0}}, false);  // entry 0 gone: the index counts standing walls
    // Taken after the wall came down, so it starts with 109 entries and its indices already count
    // standing walls alone.
    std::vector<Point> vert = gen->wallsVert().points();
    const std::vector<Point> horiz = gen->wallsHoriz().points();
    // Each pair is a range and the value its draw must give: 1 out of 2 picks the vertical list,
    // then 7 out of its 109 walls.
    SeedGiving({{2, 1}, {109, 7}});
    gen->DeleteRandomWalls(1);
    // Entry 7 is now the wall at (7.5, 0); counted with the missing one it would be (6.5, 0).
    vert.erase(vert.begin() + 7);
    EXPECT_EQ(gen->wallsVert().points(), vert);
    EXPECT_EQ(gen->wallsHoriz().points(), horiz);
}

TEST_F(MazeTest, GenerateMazeResetsAndDrawsInOrder) {
    // A carving part-way leaves branch cells behind.
    gen->GenerateMaze(8, 0, false);
    for (int i = 0; i < 20; ++i) gen->ContinueBuild();
    // Without leftovers here, the later check that crossPoints is empty would prove nothing.
    ASSERT_FALSE(gen->crossPoints().empty());
    gen->deadEnds = {{1, 1}};
    gen->startItemCount = 7;
    // Dungeon type first, then the head's x, then its y.
    SeedGiving({{3, 1}, {8, 5}, {8, 2}});
    gen->GenerateMaze(8, 3, true);
    EXPECT_EQ(gen->size, 8);
    EXPECT_EQ(gen->zombies, 3);
    EXPECT_TRUE(gen->keyState);
    EXPECT_EQ(gen->itemCount, 4);
    EXPECT_EQ(gen->startItemCount, 0);
    EXPECT_EQ(gen->dungeonType, 1);
    EXPECT_EQ(gen->curPoint(), Point(5, 2));
    EXPECT_EQ(gen->lastPoint(), Point(0, 0));
    // Start and end are opposite corners, with size - 1 = 7 as the far coordinate.
    EXPECT_EQ(gen->startPoint, Point(0, 7));
    EXPECT_EQ(gen->endPoint, Point(7, 0));
    // The head is placed at (5, 2) but not yet entered; cells are entered by the steps that
    // follow.
    EXPECT_TRUE(gen->visPoints().empty());
    EXPECT_TRUE(gen->crossPoints().empty());
    EXPECT_TRUE(gen->deadEnds.empty());
    EXPECT_EQ(gen->wallsVert().size(), 72u);
    EXPECT_TRUE(gen->endLoop);
    EXPECT_FALSE(gen->endGeneration);
    EXPECT_TRUE(loadingDisplay->activeSelf());
    ASSERT_TRUE(gen->startCell);
    EXPECT_EQ(gen->startCell->name, "enterCellWood(Clone)");
    EXPECT_EQ(gen->startCell->transform().position(), eng::Vec3(0, 7, 0));
    ASSERT_TRUE(gen->endCell);
    EXPECT_EQ(gen->endCell->name, "exitCellWood(Clone)");
    EXPECT_EQ(gen->endCell->transform().position(), eng::Vec3(7, 0, 0));
}

// Carving through the routine: one step per frame, the bar, the finish in the next frame.
TEST_F(MazeTest, RoutineCarvesOneStepPerFrameAndFinishesAfterTheLast) {
    for (bool randomize : {false, true}) {
        // The finish is recognised by a log line, so the first pass's line must go before the
        // second pass runs.
        eng::Log::Clear();
        gen->randomize = randomize;
        eng::Random::Seed(randomize ? 11 : 12);
        gen->GenerateMaze(6, 0, false);
        const int cells = 36;
        std::vector<size_t> counts;
        std::vector<float> scales;
        bool finishedLastFrame = false;
        // Frames are counted from 1 as the size of counts, and -1 means not seen yet.
        long finishFrame = -1, endFrame = -1;
        ASSERT_TRUE(RunToFinish(2000, [&] {
            counts.push_back(gen->visPoints().size());
            scales.push_back(loadingLine->transform().localScale().x);
            if (gen->endGeneration && endFrame < 0) endFrame = static_cast<long>(counts.size());
            finishedLastFrame = eng::Log::Contains("game ready!");
            if (finishedLastFrame) finishFrame = static_cast<long>(counts.size());
        }));
        // The finish runs in the frame after the step that ended the carving.
        EXPECT_EQ(finishFrame, endFrame + 1);
        // The bound allows a step that enters no cell but not one that enters two.
        for (size_t i = 1; i < counts.size(); ++i) EXPECT_LE(counts[i], counts[i - 1] + 1);
        // At one cell a frame at most, 36 cells need 36 frames, and the finish takes one more.
        EXPECT_GE(counts.size(), static_cast<size_t>(cells) + 1);
        EXPECT_EQ(counts.back(), static_cast<size_t>(cells));
        // The bar shows the count before the frame's step, rounded to whole percents.
        for (size_t i = 1; i < scales.size(); ++i) {
            // One cell of 36 is 2.78 percent, rounded to 3, so the bar stands at 0.03.
            float expected = eng::RoundToInt(static_cast<float>(counts[i - 1]) / cells * 100.0f) * 0.01f;
            EXPECT_FLOAT_EQ(scales[i], expected) << "frame " << i;
        }
        EXPECT_FLOAT_EQ(scales.back(), 1.0f);
        // The frame before the last still shows at most 35 of 36 cells, which rounds to 0.97.
        EXPECT_LT(scales[scales.size() - 2], 1.0f);
        EXPECT_FALSE(loadingDisplay->activeSelf());
        // Nothing is left running once the level is done.
        size_t lines = eng::Log::Lines().size();
        Frames(5);
        EXPECT_EQ(eng::Log::Lines().size(), lines);
    }
}

TEST_F(MazeTest, FinishedCarvingVisitsEveryCellOnceAndOpensOnlyInnerWalls) {
    for (int size : {6, 10, 16}) {
        for (bool randomize : {false, true}) {
            eng::Random::Seed(100 + size + randomize);
            gen->randomize = randomize;
            gen->GenerateMaze(size, 0, false);
            ASSERT_TRUE(RunToFinish(10 * size * size));
            std::set<std::pair<float, float>> cells;
            for (Point p : gen->visPoints()) cells.insert({p.x, p.y});
            // The list counts entries and the set distinct cells; both equal to size * size means
            // no cell was entered twice.
            EXPECT_EQ(gen->visPoints().size(), static_cast<size_t>(size * size));
            EXPECT_EQ(cells.size(), static_cast<size_t>(size * size));
            size_t all = 2u * size * (size + 1);
            size_t lost = all - gen->wallsVert().size() - gen->wallsHoriz().size();
            size_t n2 = static_cast<size_t>(size * size);
            // Joining n2 cells without a loop takes n2 - 1 openings, 35 for size 6; one more is
            // accepted.
            EXPECT_TRUE(lost == n2 - 1 || lost == n2) << "size " << size << " lost " << lost;
            int outer = 0;
            for (Point w : gen->wallsVert()) outer += IsOuterWall(w, size, true);
            for (Point w : gen->wallsHoriz()) outer += IsOuterWall(w, size, false);
            // Each list has two outer sides of size walls, 24 in all for size 6, so none of them
            // was opened.
            EXPECT_EQ(outer, 4 * size);
            ClearLevel();
        }
    }
}

TEST_F(MazeTest, CyclingKnocksOutHalfTheSizeAfterCarving) {
    gen->cycling = true;
    eng::Random::Seed(3);
    gen->GenerateMaze(10, 0, false);
    // Goes frame by frame to stop between the end of carving and the finish, since the extra
    // openings are made in the finish frame.
    for (int i = 0; i < 2000 && !gen->endGeneration; ++i) Frames(1);
    ASSERT_TRUE(gen->endGeneration);
    size_t before = gen->wallsVert().size() + gen->wallsHoriz().size();
    EXPECT_FALSE(eng::Log::Contains("game ready!"));
    Frames(1);
    EXPECT_TRUE(eng::Log::Contains("game ready!"));
    // 10 / 2 = 5 walls, gone within the single frame that also logs the finish.
    EXPECT_EQ(before - (gen->wallsVert().size() + gen->wallsHoriz().size()), 5u);
}

}  // namespace
