// The wall grid, the carving step rules and the stepping routine of the maze generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>

#include "maze/MazeTestSupport.h"

namespace {

using maze_test::MazeTest;
using maze_test::Point;
using maze_test::SeedGiving;

bool IsOuterWall(Point w, int size, bool vertical) {
    float edge = size - 0.5f;
    return vertical ? (w.x == -0.5f || w.x == edge) : (w.y == -0.5f || w.y == edge);
}

TEST_F(MazeTest, BuildWallsListsEveryWallBottomRowFirst) {
    gen->size = 6;
    gen->BuildWalls();
    ASSERT_EQ(gen->wallsHoriz.size(), 42u);
    ASSERT_EQ(gen->wallsVert.size(), 42u);
    EXPECT_EQ(gen->wallsHoriz[0], Point(0, -0.5f));
    EXPECT_EQ(gen->wallsHoriz[1], Point(1, -0.5f));
    EXPECT_EQ(gen->wallsHoriz[6], Point(0, 0.5f));
    EXPECT_EQ(gen->wallsHoriz[41], Point(5, 5.5f));
    EXPECT_EQ(gen->wallsVert[0], Point(-0.5f, 0));
    EXPECT_EQ(gen->wallsVert[1], Point(0.5f, 0));
    EXPECT_EQ(gen->wallsVert[7], Point(-0.5f, 1));
    EXPECT_EQ(gen->wallsVert[41], Point(5.5f, 5));
    std::set<std::pair<float, float>> unique;
    for (Point p : gen->wallsHoriz) unique.insert({p.x, p.y});
    for (Point p : gen->wallsVert) unique.insert({p.x, p.y});
    EXPECT_EQ(unique.size(), 84u);
}

// Each row: where the head is, which cells are already carved, and the candidates the
// step must see, in their fixed order (right, left, up, down).
struct CandidateCase {
    const char* label;
    Point head;
    std::vector<Point> visited;
    std::vector<Point> candidates;
};
void PrintTo(const CandidateCase& c, std::ostream* os) { *os << c.label; }

class CandidateOrder : public MazeTest, public testing::WithParamInterface<CandidateCase> {};

TEST_P(CandidateOrder, EachDrawPicksThatCandidate) {
    const CandidateCase& c = GetParam();
    int n = static_cast<int>(c.candidates.size());
    for (int h = 0; h < n; ++h) {
        gen->size = 6;
        gen->randomize = false;
        gen->visPoints.clear();
        gen->crossPoints.clear();
        for (Point v : c.visited) gen->visPoints.push_back(v);
        gen->curPoint = c.head;
        gen->lastPoint = Point{-9, -9};
        if (n > 1) SeedGiving({{n, h}});
        gen->ContinueBuild();
        EXPECT_EQ(gen->curPoint, c.candidates[h]) << c.label << " draw " << h;
        EXPECT_EQ(gen->lastPoint, c.head) << c.label;
        EXPECT_EQ(gen->visPoints[gen->visPoints.size() - 1], c.candidates[h]) << c.label;
        // A branch cell is kept only when there was a choice.
        EXPECT_EQ(gen->crossPoints.size(), n > 1 ? 1u : 0u) << c.label;
        EXPECT_TRUE(gen->endLoop);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Heads, CandidateOrder,
    testing::Values(CandidateCase{"top-right corner", {5, 5}, {}, {{4, 5}, {5, 4}}},
                    CandidateCase{"bottom-left corner", {0, 0}, {}, {{1, 0}, {0, 1}}},
                    CandidateCase{"middle", {2, 3}, {}, {{3, 3}, {1, 3}, {2, 4}, {2, 2}}},
                    CandidateCase{"middle, right and up carved", {2, 3}, {{3, 3}, {2, 4}}, {{1, 3}, {2, 2}}},
                    CandidateCase{"top edge, one way left", {3, 5}, {{4, 5}, {3, 4}}, {{2, 5}}}));

TEST_F(MazeTest, CarvedWallIsTheOneBetweenTheCells) {
    struct Move {
        Point from, to;
        Point wall;
        bool vertical;
    };
    const Move moves[] = {
        {{2, 2}, {3, 2}, {2.5f, 2}, true},
        {{2, 2}, {1, 2}, {1.5f, 2}, true},
        {{2, 2}, {2, 3}, {2, 2.5f}, false},
        {{2, 2}, {2, 1}, {2, 1.5f}, false},
    };
    for (const Move& m : moves) {
        gen->size = 6;
        gen->wallsVert.clear();
        gen->wallsHoriz.clear();
        gen->BuildWalls();
        gen->visPoints.clear();
        // Leave only the wanted neighbour open, so the move is forced.
        for (Point d : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}})
            if (m.from + d != m.to) gen->visPoints.push_back(m.from + d);
        gen->curPoint = m.from;
        gen->ContinueBuild();
        ASSERT_EQ(gen->curPoint, m.to);
        const PointList& walls = m.vertical ? gen->wallsVert : gen->wallsHoriz;
        const PointList& other = m.vertical ? gen->wallsHoriz : gen->wallsVert;
        EXPECT_FALSE(walls.Contains(m.wall));
        EXPECT_EQ(walls.size(), 41u);
        EXPECT_EQ(other.size(), 42u);
    }
}

// A head that arrived moving up, with the candidates right, left and up.
TEST_F(MazeTest, RandomizeRedrawsAStraightMoveAmongTheEarlierCandidates) {
    const Point head{2, 2};
    const std::vector<Point> candidates = {{3, 2}, {1, 2}, {2, 3}};
    for (int redraw = 0; redraw < 2; ++redraw) {
        gen->size = 6;
        gen->randomize = true;
        gen->visPoints.clear();
        gen->visPoints.push_back({2, 1});
        gen->lastPoint = {2, 1};
        gen->curPoint = head;
        SeedGiving({{3, 2}, {2, redraw}});
        gen->ContinueBuild();
        EXPECT_EQ(gen->curPoint, candidates[redraw]);
    }
    // Without the flag the straight draw stands.
    gen->randomize = false;
    gen->visPoints.clear();
    gen->visPoints.push_back({2, 1});
    gen->lastPoint = {2, 1};
    gen->curPoint = head;
    SeedGiving({{3, 2}});
    gen->ContinueBuild();
    EXPECT_EQ(gen->curPoint, Point(2, 3));
}

// A head that arrived moving right, with the candidates right and up: right is candidate 0
// and stays, and no second number is drawn for it.
TEST_F(MazeTest, RandomizeKeepsAStraightMoveThatIsCandidateZero) {
    gen->size = 6;
    gen->randomize = true;
    gen->visPoints.push_back({1, 0});
    gen->lastPoint = {1, 0};
    gen->curPoint = {2, 0};
    std::uint32_t seed = SeedGiving({{2, 0}});
    eng::Random::Range(0, 2);
    int next = eng::Random::Range(0, 1000);
    eng::Random::Seed(seed);
    gen->ContinueBuild();
    EXPECT_EQ(gen->curPoint, Point(3, 0));
    EXPECT_EQ(eng::Random::Range(0, 1000), next);
}

// A turn is never redrawn, whatever the flag.
TEST_F(MazeTest, RandomizeLeavesTurnsAlone) {
    gen->size = 6;
    gen->randomize = true;
    gen->visPoints.push_back({2, 1});
    gen->lastPoint = {2, 1};
    gen->curPoint = {2, 2};
    std::uint32_t seed = SeedGiving({{3, 1}});
    eng::Random::Range(0, 3);
    int next = eng::Random::Range(0, 1000);
    eng::Random::Seed(seed);
    gen->ContinueBuild();
    EXPECT_EQ(gen->curPoint, Point(1, 2));
    EXPECT_EQ(eng::Random::Range(0, 1000), next);
}

TEST_F(MazeTest, DeadEndResumesABranchCellWithoutCarving) {
    gen->size = 6;
    gen->BuildWalls();
    // The head at (0, 0) with both neighbours carved; two branch cells wait.
    gen->visPoints.push_back({1, 0});
    gen->visPoints.push_back({0, 1});
    gen->curPoint = {0, 0};
    gen->lastPoint = {1, 0};
    gen->crossPoints = {{3, 3}, {4, 4}};
    SeedGiving({{2, 1}});
    gen->ContinueBuild();
    EXPECT_EQ(gen->curPoint, Point(4, 4));
    ASSERT_EQ(gen->crossPoints.size(), 1u);
    EXPECT_EQ(gen->crossPoints[0], Point(3, 3));
    EXPECT_EQ(gen->lastPoint, Point(1, 0));
    EXPECT_EQ(gen->visPoints.size(), 2u);
    EXPECT_EQ(gen->wallsVert.size() + gen->wallsHoriz.size(), 84u);
    EXPECT_FALSE(gen->endGeneration);

    gen->crossPoints.clear();
    gen->curPoint = {0, 0};
    gen->ContinueBuild();
    EXPECT_TRUE(gen->endGeneration);
    EXPECT_TRUE(gen->endLoop);
}

TEST_F(MazeTest, VisitedPointFindsOnlyEqualPoints) {
    gen->visPoints.push_back({1, 2});
    gen->visPoints.push_back({-0.0f, 3});
    EXPECT_TRUE(gen->VisitedPoint({1, 2}));
    EXPECT_TRUE(gen->VisitedPoint({0.0f, 3}));
    EXPECT_FALSE(gen->VisitedPoint({2, 1}));
    EXPECT_FALSE(gen->VisitedPoint({1, 2.0001f}));
}

TEST_F(MazeTest, DeleteRandomWallsTakesOneWallPerCountFromEitherList) {
    gen->size = 10;
    gen->BuildWalls();
    eng::Random::Seed(5);
    gen->DeleteRandomWalls(5);
    EXPECT_EQ(gen->wallsVert.size() + gen->wallsHoriz.size(), 2u * 110u - 5u);
    // Over many removals both lists lose walls, outer ones included.
    gen->DeleteRandomWalls(120);
    EXPECT_LT(gen->wallsVert.size(), 110u - 20u);
    EXPECT_LT(gen->wallsHoriz.size(), 110u - 20u);
    int outer = 0;
    for (Point w : gen->wallsVert) outer += IsOuterWall(w, 10, true);
    for (Point w : gen->wallsHoriz) outer += IsOuterWall(w, 10, false);
    EXPECT_LT(outer, 80);
}

TEST_F(MazeTest, GenerateMazeResetsAndDrawsInOrder) {
    gen->deadEnds = {{1, 1}};
    gen->crossPoints = {{2, 2}};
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
    EXPECT_EQ(gen->curPoint, Point(5, 2));
    EXPECT_EQ(gen->lastPoint, Point(0, 0));
    EXPECT_EQ(gen->startPoint, Point(0, 7));
    EXPECT_EQ(gen->endPoint, Point(7, 0));
    EXPECT_TRUE(gen->visPoints.empty());
    EXPECT_TRUE(gen->crossPoints.empty());
    EXPECT_TRUE(gen->deadEnds.empty());
    EXPECT_EQ(gen->wallsVert.size(), 72u);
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
        eng::Log::Clear();
        gen->randomize = randomize;
        eng::Random::Seed(randomize ? 11 : 12);
        gen->GenerateMaze(6, 0, false);
        const int cells = 36;
        std::vector<size_t> counts;
        std::vector<float> scales;
        bool finishedLastFrame = false;
        long finishFrame = -1, endFrame = -1;
        ASSERT_TRUE(RunToFinish(2000, [&] {
            counts.push_back(gen->visPoints.size());
            scales.push_back(loadingLine->transform().localScale().x);
            if (gen->endGeneration && endFrame < 0) endFrame = static_cast<long>(counts.size());
            finishedLastFrame = eng::Log::Contains("game ready!");
            if (finishedLastFrame) finishFrame = static_cast<long>(counts.size());
        }));
        // The finish runs in the frame after the step that ended the carving.
        EXPECT_EQ(finishFrame, endFrame + 1);
        for (size_t i = 1; i < counts.size(); ++i) EXPECT_LE(counts[i], counts[i - 1] + 1);
        EXPECT_GE(counts.size(), static_cast<size_t>(cells) + 1);
        EXPECT_EQ(counts.back(), static_cast<size_t>(cells));
        // The bar shows the count before the frame's step, rounded to whole percents.
        for (size_t i = 1; i < scales.size(); ++i) {
            float expected = eng::RoundToInt(static_cast<float>(counts[i - 1]) / cells * 100.0f) * 0.01f;
            EXPECT_FLOAT_EQ(scales[i], expected) << "frame " << i;
        }
        EXPECT_FLOAT_EQ(scales.back(), 1.0f);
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
            for (Point p : gen->visPoints) cells.insert({p.x, p.y});
            EXPECT_EQ(gen->visPoints.size(), static_cast<size_t>(size * size));
            EXPECT_EQ(cells.size(), static_cast<size_t>(size * size));
            size_t all = 2u * size * (size + 1);
            size_t lost = all - gen->wallsVert.size() - gen->wallsHoriz.size();
            size_t n2 = static_cast<size_t>(size * size);
            EXPECT_TRUE(lost == n2 - 1 || lost == n2) << "size " << size << " lost " << lost;
            int outer = 0;
            for (Point w : gen->wallsVert) outer += IsOuterWall(w, size, true);
            for (Point w : gen->wallsHoriz) outer += IsOuterWall(w, size, false);
            EXPECT_EQ(outer, 4 * size);
            ClearLevel();
        }
    }
}

TEST_F(MazeTest, CyclingKnocksOutHalfTheSizeAfterCarving) {
    gen->cycling = true;
    eng::Random::Seed(3);
    gen->GenerateMaze(10, 0, false);
    for (int i = 0; i < 2000 && !gen->endGeneration; ++i) Frames(1);
    ASSERT_TRUE(gen->endGeneration);
    size_t before = gen->wallsVert.size() + gen->wallsHoriz.size();
    EXPECT_FALSE(eng::Log::Contains("game ready!"));
    Frames(1);
    EXPECT_TRUE(eng::Log::Contains("game ready!"));
    EXPECT_EQ(before - (gen->wallsVert.size() + gen->wallsHoriz.size()), 5u);
}

}  // namespace
