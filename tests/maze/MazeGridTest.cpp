// The carving on the plain grid: walls, the step rules, and whole mazes of every size.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "maze/MazeGrid2d.h"

// Beside the types, where the test macros look for them.
std::ostream& operator<<(std::ostream& os, GridPoint p) { return os << "(" << p.x << ", " << p.y << ")"; }
void PrintTo(const GridWall& w, std::ostream* os) { *os << (w.vertical ? "vertical " : "horizontal ") << w.cell; }

namespace {

// Hands out the draws a test expects, one per call, and checks each call's bound; an empty
// range answers its lower end and takes nothing, as the engine's generator does.
class ScriptedDraws {
public:
    explicit ScriptedDraws(std::vector<std::pair<int, int>> boundAndValue)
        : script_(std::make_shared<std::deque<std::pair<int, int>>>(boundAndValue.begin(), boundAndValue.end())) {}
    MazeGrid2d::RandomRange Source() const {
        return [script = script_](int a, int b) {
            if (b <= a) return a;
            EXPECT_EQ(a, 0);
            if (script->empty()) {
                ADD_FAILURE() << "an unexpected draw in [" << a << ", " << b << ")";
                return a;
            }
            auto [bound, value] = script->front();
            script->pop_front();
            EXPECT_EQ(b, bound) << "a draw with the wrong bound";
            return value;
        };
    }
    size_t left() const { return script_->size(); }

private:
    std::shared_ptr<std::deque<std::pair<int, int>>> script_;
};

MazeGrid2d::RandomRange Seeded(std::uint32_t seed) {
    auto gen = std::make_shared<std::mt19937>(seed);
    return [gen](int a, int b) {
        if (b <= a) return a;
        return std::uniform_int_distribution<int>(a, b - 1)(*gen);
    };
}

int OpeningsOf(const MazeGrid2d& g, GridPoint c) {
    int open = 0;
    for (int d = 0; d < MazeGrid2d::kDirections; ++d)
        open += !g.Standing(MazeGrid2d::WallBeside(c, static_cast<MazeGrid2d::Direction>(d)));
    return open;
}

TEST(MazeGrid, WallsAreListedBottomRowFirstAndAllStandAfterReset) {
    MazeGrid2d g;
    g.Reset(6);
    const auto horiz = g.AllWalls(false), vert = g.AllWalls(true);
    ASSERT_EQ(horiz.size(), 42u);
    ASSERT_EQ(vert.size(), 42u);
    // Horizontal walls from below (0, 0) to above (5, 5); vertical from left of (0, 0) to right of (5, 5).
    EXPECT_EQ(horiz[0], (GridWall{false, {0, -1}}));
    EXPECT_EQ(horiz[1], (GridWall{false, {1, -1}}));
    EXPECT_EQ(horiz[6], (GridWall{false, {0, 0}}));
    EXPECT_EQ(horiz[41], (GridWall{false, {5, 5}}));
    EXPECT_EQ(vert[0], (GridWall{true, {-1, 0}}));
    EXPECT_EQ(vert[1], (GridWall{true, {0, 0}}));
    EXPECT_EQ(vert[7], (GridWall{true, {-1, 1}}));
    EXPECT_EQ(vert[41], (GridWall{true, {5, 5}}));
    for (const auto* list : {&horiz, &vert})
        for (GridWall w : *list) EXPECT_TRUE(g.Standing(w)) << w.cell;
    // Past the grid there is no wall.
    for (GridWall w : {GridWall{true, {-2, 0}}, GridWall{true, {6, 0}}, GridWall{true, {0, -1}}, GridWall{false, {-1, 0}},
                       GridWall{false, {0, 6}}, GridWall{false, {0, -2}}})
        EXPECT_FALSE(g.Standing(w)) << w.vertical << " " << w.cell;
    EXPECT_TRUE(g.entered().empty());
    EXPECT_EQ(g.head(), (GridPoint{0, 0}));
}

// Each row: where the head is, which cells are already carved, and the candidates the
// step must see, in their fixed order (right, left, up, down).
struct CandidateCase {
    const char* label;
    GridPoint head;
    std::vector<GridPoint> entered;
    std::vector<GridPoint> candidates;
};
void PrintTo(const CandidateCase& c, std::ostream* os) { *os << c.label; }

class GridCandidates : public testing::TestWithParam<CandidateCase> {};

TEST_P(GridCandidates, EachDrawPicksThatCandidate) {
    const CandidateCase& c = GetParam();
    const int n = static_cast<int>(c.candidates.size());
    for (int h = 0; h < n; ++h) {
        ScriptedDraws draws(n > 1 ? std::vector<std::pair<int, int>>{{n, h}} : std::vector<std::pair<int, int>>{});
        MazeGrid2d g(draws.Source());
        g.Reset(6);
        for (GridPoint e : c.entered) g.Enter(e);
        g.StartAt(c.head, {-9, -9});
        GridStep step = g.Step();
        EXPECT_EQ(draws.left(), 0u);
        EXPECT_TRUE(step.moved);
        EXPECT_EQ(g.head(), c.candidates[static_cast<size_t>(h)]) << "draw " << h;
        EXPECT_EQ(step.entered, g.head());
        EXPECT_EQ(g.last(), c.head);
        EXPECT_EQ(g.entered().back(), g.head());
        EXPECT_TRUE(g.Visited(g.head()));
        // A branch cell is kept only when there was a choice.
        EXPECT_EQ(step.branched, n > 1);
        ASSERT_EQ(g.branches().size(), n > 1 ? 1u : 0u);
        if (n > 1) {
            EXPECT_EQ(g.branches()[0], c.head);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Heads, GridCandidates,
    testing::Values(CandidateCase{"top-right corner", {5, 5}, {}, {{4, 5}, {5, 4}}},
                    CandidateCase{"bottom-left corner", {0, 0}, {}, {{1, 0}, {0, 1}}},
                    CandidateCase{"middle", {2, 3}, {}, {{3, 3}, {1, 3}, {2, 4}, {2, 2}}},
                    CandidateCase{"middle, right and up carved", {2, 3}, {{3, 3}, {2, 4}}, {{1, 3}, {2, 2}}},
                    CandidateCase{"top edge, one way left", {3, 5}, {{4, 5}, {3, 4}}, {{2, 5}}}));

TEST(MazeGrid, AMoveOpensTheWallBetweenTheCellsAndNoOther) {
    const GridPoint from{2, 2};
    const struct {
        GridPoint to;
        GridWall wall;
    } moves[] = {
        {{3, 2}, {true, {2, 2}}},
        {{1, 2}, {true, {1, 2}}},
        {{2, 3}, {false, {2, 2}}},
        {{2, 1}, {false, {2, 1}}},
    };
    for (const auto& m : moves) {
        MazeGrid2d g;
        g.Reset(6);
        // Only the wanted neighbour is left open, so the move is forced.
        for (GridPoint d : MazeGrid2d::kOffsets)
            if (from + d != m.to) g.Enter(from + d);
        g.StartAt(from);
        GridStep step = g.Step();
        ASSERT_EQ(g.head(), m.to);
        ASSERT_TRUE(step.opened.has_value());
        EXPECT_EQ(*step.opened, m.wall);
        int standing = 0;
        for (bool vertical : {false, true})
            for (GridWall w : g.AllWalls(vertical)) standing += g.Standing(w);
        EXPECT_FALSE(g.Standing(m.wall));
        EXPECT_EQ(standing, 83);
    }
}

// Returning to the starting cell through the wall it was left by opens nothing.
TEST(MazeGrid, ReenteringTheStartThroughAnOpenWallOpensNothing) {
    ScriptedDraws draws({});
    MazeGrid2d g(draws.Source());
    g.Reset(6);
    g.Enter({0, 1});
    g.StartAt({0, 0});
    ASSERT_TRUE(g.Step().opened.has_value());  // to (1, 0), the only way
    ASSERT_EQ(g.head(), (GridPoint{1, 0}));
    // Every way on from (1, 0) but back into the start is carved.
    g.Enter({2, 0});
    g.Enter({1, 1});
    GridStep back = g.Step();
    EXPECT_EQ(g.head(), (GridPoint{0, 0}));
    EXPECT_TRUE(back.moved);
    EXPECT_FALSE(back.opened.has_value());
    EXPECT_EQ(g.entered().back(), (GridPoint{0, 0}));
}

struct RedrawCase {
    const char* label;
    GridPoint from, head;  // the head arrived at `head` from `from`
    bool randomize;
    std::vector<std::pair<int, int>> draws;
    GridPoint expected;
};
void PrintTo(const RedrawCase& c, std::ostream* os) { *os << c.label; }

class GridRedraw : public testing::TestWithParam<RedrawCase> {};

TEST_P(GridRedraw, StraightMovesAreRedrawnAmongEarlierCandidates) {
    const RedrawCase& c = GetParam();
    ScriptedDraws draws(c.draws);
    MazeGrid2d g(draws.Source());
    g.randomize = c.randomize;
    g.Reset(6);
    g.Enter(c.from);
    g.StartAt(c.head, c.from);
    g.Step();
    EXPECT_EQ(g.head(), c.expected);
    EXPECT_EQ(draws.left(), 0u) << "every scripted draw is made, and no other";
}

// Arrived moving up at (2, 2): the candidates are right, left and up. Arrived moving right
// at (2, 0): right and up, and right is candidate 0, which a redraw in [0, 0) keeps.
INSTANTIATE_TEST_SUITE_P(
    Heads, GridRedraw,
    testing::Values(RedrawCase{"up drawn, redrawn to right", {2, 1}, {2, 2}, true, {{3, 2}, {2, 0}}, {3, 2}},
                    RedrawCase{"up drawn, redrawn to left", {2, 1}, {2, 2}, true, {{3, 2}, {2, 1}}, {1, 2}},
                    RedrawCase{"up drawn, flag off", {2, 1}, {2, 2}, false, {{3, 2}}, {2, 3}},
                    RedrawCase{"a turn stands", {2, 1}, {2, 2}, true, {{3, 1}}, {1, 2}},
                    RedrawCase{"straight as candidate 0 stays", {1, 0}, {2, 0}, true, {{2, 0}}, {3, 0}},
                    RedrawCase{"a turn beside a straight candidate 0", {1, 0}, {2, 0}, true, {{2, 1}}, {2, 1}}));

TEST(MazeGrid, AStuckHeadResumesARandomBranchCellAndEndsWithoutOne) {
    // Not the last one kept: branch cells come back in random order.
    ScriptedDraws draws({{3, 1}});
    MazeGrid2d g(draws.Source());
    g.Reset(6);
    g.Enter({1, 0});
    g.Enter({0, 1});
    g.StartAt({0, 0}, {1, 0});
    g.AddBranch({3, 3});
    g.AddBranch({4, 4});
    g.AddBranch({5, 5});
    GridStep step = g.Step();
    EXPECT_EQ(draws.left(), 0u);
    EXPECT_FALSE(step.moved);
    EXPECT_EQ(step.resumed, 1);
    EXPECT_FALSE(step.opened.has_value());
    EXPECT_EQ(g.head(), (GridPoint{4, 4}));
    EXPECT_EQ(g.branches(), (std::vector<GridPoint>{{3, 3}, {5, 5}}));
    // Resuming leaves the last cell and the carving as they were.
    EXPECT_EQ(g.last(), (GridPoint{1, 0}));
    EXPECT_EQ(g.entered().size(), 2u);
    EXPECT_FALSE(g.finished());

    MazeGrid2d stuck;
    stuck.Reset(6);
    stuck.Enter({1, 0});
    stuck.Enter({0, 1});
    stuck.StartAt({0, 0});
    step = stuck.Step();
    EXPECT_FALSE(step.moved);
    EXPECT_EQ(step.resumed, -1);
    EXPECT_TRUE(stuck.finished());
}

// Every even size the game uses, the flag on and off: a perfect maze but for at most the one
// loop into the starting cell, every cell reachable, no outer wall opened, and the dead ends
// exactly the cells the head had to leave by resuming a branch cell.
TEST(MazeGrid, WholeMazesOfEverySizeAreOneMazeWithAtMostOneLoop) {
    for (int size = 6; size <= 60; size += 2) {
        for (bool randomize : {false, true}) {
            const auto seed = static_cast<std::uint32_t>(size * 7 + randomize);
            const std::string where = "size " + std::to_string(size) + " randomize " + std::to_string(randomize);
            MazeGrid2d g(Seeded(seed));
            g.randomize = randomize;
            g.Reset(size);
            const GridPoint start{static_cast<int>(seed % static_cast<unsigned>(size)), size / 3};
            g.StartAt(start);
            // Cells the head got stuck in right after moving there.
            std::set<std::pair<int, int>> stuck;
            long steps = 0;
            bool arrived = false;
            while (!g.finished() && !g.complete()) {
                const GridPoint at = g.head();
                GridStep step = g.Step();
                if (!step.moved && arrived) stuck.insert({at.x, at.y});
                arrived = step.moved;
                ++steps;
            }
            // The last cell entered is as stuck as any.
            if (arrived) stuck.insert({g.head().x, g.head().y});
            const int cells = size * size;
            ASSERT_EQ(g.entered().size(), static_cast<size_t>(cells)) << where;
            std::set<std::pair<int, int>> once;
            for (GridPoint c : g.entered()) once.insert({c.x, c.y});
            EXPECT_EQ(once.size(), static_cast<size_t>(cells)) << where;
            EXPECT_GE(steps, cells) << where;

            int passages = 0, outerOpen = 0;
            for (bool vertical : {false, true})
                for (GridWall w : g.AllWalls(vertical)) {
                    if (g.Standing(w)) continue;
                    const GridPoint other = w.cell + (vertical ? GridPoint{1, 0} : GridPoint{0, 1});
                    if (g.Inside(w.cell) && g.Inside(other)) ++passages;
                    else ++outerOpen;
                }
            EXPECT_EQ(outerOpen, 0) << where;
            EXPECT_TRUE(passages == cells - 1 || passages == cells) << where << " passages " << passages;

            // Reachability through the open walls alone.
            std::vector<GridPoint> todo{start};
            std::set<std::pair<int, int>> seen{{start.x, start.y}};
            while (!todo.empty()) {
                GridPoint c = todo.back();
                todo.pop_back();
                for (int d = 0; d < MazeGrid2d::kDirections; ++d) {
                    const auto dir = static_cast<MazeGrid2d::Direction>(d);
                    const GridPoint n = c + MazeGrid2d::kOffsets[d];
                    if (g.Inside(n) && !g.Standing(MazeGrid2d::WallBeside(c, dir)) && seen.insert({n.x, n.y}).second)
                        todo.push_back(n);
                }
            }
            EXPECT_EQ(seen.size(), static_cast<size_t>(cells)) << where;

            // A cell the head got stuck in was entered and never left: one opening. The
            // start can be stuck with more, and one cell beside it can be a dead end the head
            // left, back into the start through the wall it came by.
            std::set<std::pair<int, int>> deadEnds;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    if (OpeningsOf(g, {x, y}) == 1) deadEnds.insert({x, y});
            stuck.erase({start.x, start.y});
            for (auto c : stuck) EXPECT_TRUE(deadEnds.count(c)) << where << " stuck in " << GridPoint{c.first, c.second};
            int leftBy = 0;
            for (auto c : deadEnds)
                if (!stuck.count(c) && c != std::pair{start.x, start.y}) {
                    ++leftBy;
                    EXPECT_EQ(std::abs(c.first - start.x) + std::abs(c.second - start.y), 1) << where;
                }
            EXPECT_LE(leftBy, 1) << where;
            EXPECT_GE(deadEnds.size(), 2u) << where;
        }
    }
}

TEST(MazeGrid, TheSameDrawsCarveTheSameMazeStepForStep) {
    for (std::uint32_t seed : {1u, 99u}) {
        MazeGrid2d a(Seeded(seed)), b(Seeded(seed)), other(Seeded(seed + 1));
        for (MazeGrid2d* g : {&a, &b, &other}) {
            g->randomize = true;
            g->Reset(20);
            g->StartAt({7, 3});
        }
        int steps = 0;
        while (!a.finished() && !a.complete()) {
            GridStep sa = a.Step(), sb = b.Step();
            ++steps;
            ASSERT_EQ(sa.entered, sb.entered) << "step " << steps;
            ASSERT_EQ(sa.resumed, sb.resumed) << "step " << steps;
            ASSERT_EQ(sa.opened, sb.opened) << "step " << steps;
            ASSERT_EQ(a.branches(), b.branches()) << "step " << steps;
        }
        EXPECT_TRUE(b.complete() || b.finished());
        other.CarveAll();
        EXPECT_NE(other.entered(), a.entered()) << "another seed, another maze";
    }
}

}  // namespace
