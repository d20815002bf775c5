// The cube maze's wall lists and carving: counts, order, coverage, connection, cycles, bias.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <queue>
#include <set>
#include <tuple>
#include <vector>

#include "cubemaze/MazeGenerator3d2.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

using Point = MazeGenerator3d2::Point;
using Cell = std::tuple<int, int, int>;

int ShellCells(int n) { return n * n * n - (n > 2 ? (n - 2) * (n - 2) * (n - 2) : 0); }
bool OnShell(int n, int x, int y, int z) {
    auto edge = [n](int v) { return v == 0 || v == n - 1; };
    return edge(x) || edge(y) || edge(z);
}

// A generator carved to the end without a scene: no pieces, only the lists.
struct Carved {
    explicit Carved(int n, unsigned seed, bool randomize = true) {
        eng::Log::SetEcho(false);
        eng::Random::Seed(seed);
        gen.size = n;
        gen.randomize = randomize;
        gen.BuildWalls();
        gen.Generate();
    }
    MazeGenerator3d2 gen;
};

TEST(CubeMazeWalls, EachListHoldsTheWallsBetweenShellCellsOnly) {
    for (int n : {2, 3, 4, 5, 8}) {
        SCOPED_TRACE(n);
        MazeGenerator3d2 gen;
        gen.size = n;
        gen.BuildWalls();
        const size_t expected = 4u * (n - 1) * (n - 1);
        EXPECT_EQ(gen.wallsX.size(), expected);
        EXPECT_EQ(gen.wallsY.size(), expected);
        EXPECT_EQ(gen.wallsZ.size(), expected);
        // Every pair of neighbouring shell cells has its wall, in the list of its axis.
        for (int z = 0; z < n; ++z)
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    const Point p{float(x), float(y), float(z)};
                    struct Next { int dx, dy, dz; const WallList3d& list; };
                    for (const Next& s : {Next{1, 0, 0, gen.wallsY}, Next{0, 1, 0, gen.wallsX}, Next{0, 0, 1, gen.wallsZ}}) {
                        const int nx = x + s.dx, ny = y + s.dy, nz = z + s.dz;
                        if (nx >= n || ny >= n || nz >= n) continue;
                        const bool both = OnShell(n, x, y, z) && OnShell(n, nx, ny, nz);
                        const Point wall = p + Point{s.dx * 0.5f, s.dy * 0.5f, s.dz * 0.5f};
                        EXPECT_EQ(s.list.Contains(wall), both) << x << "," << y << "," << z;
                    }
                }
    }
}

TEST(CubeMazeWalls, ListsRunXFastestThenYThenZ) {
    MazeGenerator3d2 gen;
    gen.size = 4;
    gen.BuildWalls();
    for (const WallList3d* list : {&gen.wallsX, &gen.wallsY, &gen.wallsZ}) {
        auto pts = list->points();
        for (size_t i = 1; i < pts.size(); ++i) {
            auto key = [](Point p) { return std::make_tuple(p.z, p.y, p.x); };
            EXPECT_LT(key(pts[i - 1]), key(pts[i])) << i;
        }
    }
    // The first walls of each list, as a person filling them by hand would meet them.
    EXPECT_EQ(gen.wallsX.points().front(), (Point{0, 0.5f, 0}));
    EXPECT_EQ(gen.wallsX.points()[1], (Point{1, 0.5f, 0}));
    EXPECT_EQ(gen.wallsY.points().front(), (Point{0.5f, 0, 0}));
    EXPECT_EQ(gen.wallsZ.points().front(), (Point{0, 0, 0.5f}));
    // Inside the z = 1 layer only the rim of the side faces has x walls.
    EXPECT_FALSE(gen.wallsX.Contains({1, 1.5f, 1}));
    EXPECT_TRUE(gen.wallsX.Contains({0, 1.5f, 1}));
}

TEST(CubeMazeWalls, OrderSurvivesRemovals) {
    MazeGenerator3d2 gen;
    gen.size = 3;
    gen.BuildWalls();
    auto before = gen.wallsY.points();
    ASSERT_TRUE(gen.wallsY.Remove(before[3]));
    EXPECT_FALSE(gen.wallsY.Remove(before[3]));  // already gone: nothing happens
    EXPECT_FALSE(gen.wallsY.Remove({0.25f, 0, 0}));  // not a wall at all
    before.erase(before.begin() + 3);
    EXPECT_EQ(gen.wallsY.points(), before);
    EXPECT_EQ(gen.wallsY.size(), before.size());
}

TEST(CubeMazeWalls, SizeTwoHasNoCoreAndFourWallsPerList) {
    Carved c(2, 5);
    MazeGenerator3d2 fresh;
    fresh.size = 2;
    fresh.BuildWalls();
    EXPECT_EQ(fresh.wallsX.size(), 4u);
    EXPECT_EQ(fresh.wallsY.size(), 4u);
    EXPECT_EQ(fresh.wallsZ.size(), 4u);
    EXPECT_EQ(c.gen.visPoints.size(), 8u);
    EXPECT_EQ(c.gen.carvingSteps, 8);
}

TEST(CubeMazeCarving, VisitsEveryShellCellOnceAStep) {
    struct Case { int n; size_t shell; };
    for (const Case& k : {Case{2, 8}, Case{3, 26}, Case{5, 98}, Case{8, 296}}) {
        for (unsigned seed : {1u, 9u}) {
            SCOPED_TRACE(testing::Message() << "n " << k.n << " seed " << seed);
            Carved c(k.n, seed);
            const int core = k.n > 2 ? (k.n - 2) * (k.n - 2) * (k.n - 2) : 0;
            EXPECT_EQ(c.gen.visPoints.size(), k.shell + core);
            EXPECT_EQ(c.gen.carvingSteps, static_cast<int>(k.shell));
            EXPECT_TRUE(c.gen.endGeneration);
            EXPECT_TRUE(c.gen.crossPoints.empty());
            for (int x = 0; x < k.n; ++x)
                for (int y = 0; y < k.n; ++y)
                    for (int z = 0; z < k.n; ++z) EXPECT_TRUE(c.gen.VisitedPoint({float(x), float(y), float(z)}));
        }
    }
}

// The maze as a graph: shell cells joined where the wall between them is gone.
struct MazeGraph {
    int cells = 0, edges = 0, reached = 0;
};

MazeGraph Analyse(const MazeGenerator3d2& gen) {
    const int n = gen.size;
    std::map<Cell, std::vector<Cell>> next;
    MazeGraph g;
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                if (!OnShell(n, x, y, z)) continue;
                ++g.cells;
                next[{x, y, z}];
                auto join = [&](int nx, int ny, int nz, const WallList3d& list, Point wall) {
                    if (nx >= n || ny >= n || nz >= n || !OnShell(n, nx, ny, nz) || list.Contains(wall)) return;
                    next[{x, y, z}].push_back({nx, ny, nz});
                    next[{nx, ny, nz}].push_back({x, y, z});
                    ++g.edges;
                };
                join(x + 1, y, z, gen.wallsY, {x + 0.5f, float(y), float(z)});
                join(x, y + 1, z, gen.wallsX, {float(x), y + 0.5f, float(z)});
                join(x, y, z + 1, gen.wallsZ, {float(x), float(y), z + 0.5f});
            }
    std::set<Cell> seen{{n - 1, 0, n - 1}};
    std::queue<Cell> todo;
    todo.push({n - 1, 0, n - 1});
    while (!todo.empty()) {
        Cell c = todo.front();
        todo.pop();
        for (const Cell& d : next[c])
            if (seen.insert(d).second) todo.push(d);
    }
    g.reached = static_cast<int>(seen.size());
    return g;
}

TEST(CubeMazeCarving, AllShellCellsConnectWithAtMostOneCycle) {
    int withCycle = 0, without = 0;
    for (int n = 2; n <= 12; ++n)
        for (unsigned seed : {1u, 2u, 3u, 17u, 4242u})
            for (bool randomize : {false, true}) {
                SCOPED_TRACE(testing::Message() << "n " << n << " seed " << seed << " randomize " << randomize);
                Carved c(n, seed, randomize);
                MazeGraph g = Analyse(c.gen);
                EXPECT_EQ(g.cells, ShellCells(n));
                EXPECT_EQ(g.reached, g.cells);
                // Connected with cells - 1 openings is a tree; one more opening is one cycle.
                const int cycles = g.edges - (g.cells - 1);
                EXPECT_GE(cycles, 0);
                EXPECT_LE(cycles, 1);
                (cycles == 1 ? withCycle : without)++;
            }
    // Both outcomes occur; otherwise the case below would prove nothing.
    EXPECT_GT(withCycle, 0);
    EXPECT_GT(without, 0);
}

// Carves step by step and reports how the starting cell was entered the second time.
// The carving may also leave the starting cell again from the branch point list before
// that, so it can have more than one opening already when it is entered again.
struct SecondEntry {
    bool seen = false;
    bool throughFirstPassage = false;
    bool throughOpenPassage = false;
    int cycles = 0;
};

SecondEntry WatchStart(int n, unsigned seed) {
    eng::Random::Seed(seed);
    MazeGenerator3d2 gen;
    gen.size = n;
    gen.randomize = true;
    gen.BuildWalls();
    const float last = float(n - 1);
    gen.endPoint = {last, 0, last};
    gen.MarkCore();
    gen.curPoint = gen.endPoint;
    gen.ContinueBuild();
    const Point first = gen.curPoint;
    std::vector<Point> openings{first};
    SecondEntry e;
    while (!gen.endGeneration) {
        gen.ContinueBuild();
        if (gen.endGeneration) break;
        if (gen.lastPoint == gen.endPoint) openings.push_back(gen.curPoint);
        if (gen.curPoint == gen.endPoint) {
            EXPECT_FALSE(e.seen) << "entered a third time";
            e.seen = true;
            e.throughFirstPassage = gen.lastPoint == first;
            e.throughOpenPassage = std::find(openings.begin(), openings.end(), gen.lastPoint) != openings.end();
        }
    }
    MazeGraph g = Analyse(gen);
    e.cycles = g.edges - (g.cells - 1);
    return e;
}

TEST(CubeMazeCarving, StartingCellIsEnteredAgainAndACycleOnlyThroughANewWall) {
    int first = 0, otherOpen = 0, fresh = 0;
    for (int n : {2, 3, 4, 6})
        for (unsigned seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message() << "n " << n << " seed " << seed);
            SecondEntry e = WatchStart(n, seed);
            ASSERT_TRUE(e.seen);
            EXPECT_EQ(e.cycles, e.throughOpenPassage ? 0 : 1);
            if (e.throughFirstPassage) ++first;
            else if (e.throughOpenPassage) ++otherOpen;
            else ++fresh;
        }
    // Back through the first passage (no cycle) and through a new wall (one cycle) both
    // happen; so does a return through a passage carved out of the start cell later.
    EXPECT_GT(first, 0);
    EXPECT_GT(fresh, 0);
    EXPECT_GT(otherOpen, 0);
}

// One carving step of a size 5 cube from `at`, the previous step having stood on `from`.
Point OneStep(Point from, Point at, bool randomize, size_t* branchPoints = nullptr) {
    MazeGenerator3d2 gen;
    gen.size = 5;
    gen.randomize = randomize;
    gen.MarkCore();
    gen.lastPoint = from;
    gen.curPoint = at;
    gen.ContinueBuild();
    if (branchPoints) *branchPoints = gen.crossPoints.size();
    return gen.curPoint;
}

// Chances of each candidate from one fixed position, over many seeded draws. The cell
// (0, 2, 2) of a size 5 cube has four open neighbours: +y, -y, +z, -z (its +x
// neighbour is core); coming from (0, 2, 1), going on to +z would be straight.
std::array<double, 4> Chances(bool randomize) {
    eng::Random::Seed(99);
    const Point from{0, 2, 1}, at{0, 2, 2};
    const std::array<Point, 4> order = {Point{0, 3, 2}, Point{0, 1, 2}, Point{0, 2, 3}, Point{0, 2, 1}};
    std::array<double, 4> counts{};
    constexpr int kTrials = 8000;
    for (int i = 0; i < kTrials; ++i) {
        size_t branchPoints = 0;
        const Point to = OneStep(from, at, randomize, &branchPoints);
        for (size_t k = 0; k < order.size(); ++k)
            if (to == order[k]) counts[k] += 1.0 / kTrials;
        EXPECT_EQ(branchPoints, 1u);  // several candidates: a branch point
    }
    return counts;
}

TEST(CubeMazeCarving, RandomizeRedrawsAStraightRunAmongEarlierCandidates) {
    // 8000 draws: a chance is within 0.03 of its value far beyond any unlucky seed.
    constexpr double kSlack = 0.03;
    auto plain = Chances(false);
    for (double c : plain) EXPECT_NEAR(c, 0.25, kSlack);
    auto biased = Chances(true);
    // +z (index 2) is redrawn into index 0 or 1; the others keep their own quarter.
    EXPECT_NEAR(biased[0], 0.375, kSlack);
    EXPECT_NEAR(biased[1], 0.375, kSlack);
    EXPECT_EQ(biased[2], 0.0);
    EXPECT_NEAR(biased[3], 0.25, kSlack);
}

TEST(CubeMazeCarving, AStraightRunAtTheFirstIndexStaysStraight) {
    // Coming from (0, 1, 2), +y is straight and first in order: never redrawn.
    eng::Random::Seed(5);
    int straight = 0;
    constexpr int kTrials = 4000;
    for (int i = 0; i < kTrials; ++i) straight += OneStep({0, 1, 2}, {0, 2, 2}, true) == Point{0, 3, 2};
    EXPECT_NEAR(straight / double(kTrials), 0.25, 0.03);
}

// A draw of u takes the u-th open neighbour in the order +x, -x, +y, -y, +z, -z, closed
// ones skipped. The first draw of a step is its index, so a seed's draw is read ahead.
TEST(CubeMazeCarving, ADrawTakesTheOpenNeighbourOfItsIndexInCandidateOrder) {
    const Point at{2, 2, 2};  // no core marked: all six neighbours of the middle cell are open
    const Point steps[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    struct Case {
        const char* what;
        std::vector<int> closed;  // indices into steps, visited before the step
    };
    const Case cases[] = {{"all open", {}}, {"+x and +y visited", {0, 2}}, {"-x, -y and +z visited", {1, 3, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Point> open;
        for (int i = 0; i < 6; ++i)
            if (std::find(c.closed.begin(), c.closed.end(), i) == c.closed.end()) open.push_back(at + steps[i]);
        std::set<int> drawn;
        for (unsigned seed = 1; seed <= 200 && drawn.size() < open.size(); ++seed) {
            eng::Random::Seed(seed);
            const int u = eng::Random::Range(0, static_cast<int>(open.size()));
            drawn.insert(u);
            eng::Random::Seed(seed);
            MazeGenerator3d2 gen;
            gen.size = 5;
            for (int i : c.closed) gen.visPoints.Add(at + steps[i]);
            gen.lastPoint = at;  // nothing counts as straight on
            gen.curPoint = at;
            gen.ContinueBuild();
            EXPECT_EQ(gen.curPoint, open[static_cast<size_t>(u)]) << "seed " << seed << " draw " << u;
        }
        EXPECT_EQ(drawn.size(), open.size()) << "every index drawn at least once";
    }
}

TEST(CubeMazeCarving, OneCandidateIsTakenWithoutABranchPoint) {
    // From (1, 0, 1) of a size 2 cube: -x and +y visited, -z the one way left.
    MazeGenerator3d2 gen;
    gen.size = 2;
    gen.BuildWalls();
    gen.visPoints.Add({0, 0, 1});
    gen.visPoints.Add({1, 1, 1});
    gen.curPoint = {1, 0, 1};
    gen.ContinueBuild();
    EXPECT_EQ(gen.curPoint, (Point{1, 0, 0}));
    EXPECT_EQ(gen.lastPoint, (Point{1, 0, 1}));
    EXPECT_TRUE(gen.crossPoints.empty());
    EXPECT_FALSE(gen.wallsZ.Contains({1, 0, 0.5f}));
    EXPECT_EQ(gen.wallsZ.size(), 3u);
    EXPECT_EQ(gen.wallsX.size(), 4u);
    EXPECT_TRUE(gen.VisitedPoint({1, 0, 0}));
}

TEST(CubeMazeCarving, ADeadEndGoesBackToABranchPointBeforeCarving) {
    // Everything around (1, 0, 1) is visited; the branch point (0, 1, 0) still has
    // (0, 1, 1) open, so the step carves from there.
    MazeGenerator3d2 gen;
    gen.size = 2;
    gen.BuildWalls();
    for (Point p : {Point{0, 0, 1}, Point{1, 1, 1}, Point{1, 0, 0}, Point{0, 0, 0}, Point{1, 1, 0}, Point{0, 1, 0}})
        gen.visPoints.Add(p);
    gen.curPoint = {1, 0, 1};
    gen.crossPoints = {Point{0, 1, 0}};
    gen.ContinueBuild();
    EXPECT_FALSE(gen.endGeneration);
    EXPECT_EQ(gen.curPoint, (Point{0, 1, 1}));
    EXPECT_EQ(gen.lastPoint, (Point{0, 1, 0}));
    EXPECT_TRUE(gen.crossPoints.empty());
    EXPECT_FALSE(gen.wallsZ.Contains({0, 1, 0.5f}));
    gen.ContinueBuild();  // nothing left anywhere
    EXPECT_TRUE(gen.endGeneration);
}

TEST(CubeMazeCarving, VisitedTestIsOnTheCellGridWithinTolerance) {
    MazeGenerator3d2 gen;
    gen.size = 5;
    gen.MarkCore();
    EXPECT_TRUE(gen.VisitedPoint({1, 1, 1}));
    EXPECT_TRUE(gen.VisitedPoint({1.000001f, 2, 3}));
    EXPECT_FALSE(gen.VisitedPoint({0, 1, 1}));       // shell, not yet carved
    EXPECT_FALSE(gen.VisitedPoint({1.3f, 1, 1}));    // between cells
    EXPECT_FALSE(gen.VisitedPoint({NAN, 1, 1}));
    EXPECT_FALSE(gen.VisitedPoint({1e30f, 1, 1}));
}

TEST(CubeMazeCarving, SizeBelowTwoBuildsNothingAndSaysSo) {
    for (int n : {1, 0, -3}) {
        eng::Log::SetEcho(false);
        eng::Log::Clear();
        MazeGenerator3d2 gen;
        gen.size = n;
        gen.BuildWalls();
        gen.Generate();
        EXPECT_EQ(gen.wallsX.size() + gen.wallsY.size() + gen.wallsZ.size(), 0u);
        EXPECT_EQ(gen.carvingSteps, 0);
        EXPECT_TRUE(eng::Log::Contains("below 2")) << n;
    }
}

// The carving written the plain way (ordered sets, a list erased from the middle), with the
// same draws in the same order: whatever the generator keeps its cells and walls in, a seed
// must give this cube.
struct PlainCube {
    std::set<Cell> visited;
    std::vector<std::vector<Cell>> walls{3};  // by the axis the two cells differ in: x, y, z
    int steps = 0;

    PlainCube(int n, bool randomize) {
        const int last = n - 1;
        auto edge = [last](int v) { return v == 0 || v == last; };
        // Listed as the generator lists them: a wall is named by its lower cell.
        for (int z = 0; z < n; ++z)
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    if (y < last && (edge(x) || edge(z))) walls[1].push_back({x, y, z});
                    if (x < last && (edge(y) || edge(z))) walls[0].push_back({x, y, z});
                    if (z < last && (edge(x) || edge(y))) walls[2].push_back({x, y, z});
                }
        for (int z = 1; z < last; ++z)
            for (int y = 1; y < last; ++y)
                for (int x = 1; x < last; ++x) visited.insert({x, y, z});
        const int steps6[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        std::array<int, 3> cur{last, 0, last}, prev{0, 0, 0};
        std::vector<std::array<int, 3>> branches;
        for (;;) {
            std::vector<std::array<int, 3>> next;
            std::vector<bool> straight;
            for (const auto& s : steps6) {
                std::array<int, 3> c{cur[0] + s[0], cur[1] + s[1], cur[2] + s[2]};
                if (c[0] < 0 || c[1] < 0 || c[2] < 0 || c[0] > last || c[1] > last || c[2] > last) continue;
                if (visited.count({c[0], c[1], c[2]})) continue;
                next.push_back(c);
                straight.push_back(prev == std::array<int, 3>{cur[0] - s[0], cur[1] - s[1], cur[2] - s[2]});
            }
            if (next.empty()) {
                if (branches.empty()) return;
                const int i = eng::Random::Range(0, static_cast<int>(branches.size()));
                cur = branches[static_cast<size_t>(i)];
                branches.erase(branches.begin() + i);
                continue;
            }
            int u = 0;
            if (next.size() > 1) {
                u = eng::Random::Range(0, static_cast<int>(next.size()));
                if (randomize && straight[static_cast<size_t>(u)]) u = eng::Random::Range(0, u);
                branches.push_back(cur);
            }
            prev = cur;
            cur = next[static_cast<size_t>(u)];
            for (int axis = 0; axis < 3; ++axis)
                if (cur[axis] != prev[axis]) {
                    Cell low{std::min(cur[0], prev[0]), std::min(cur[1], prev[1]), std::min(cur[2], prev[2])};
                    auto& list = walls[static_cast<size_t>(axis)];
                    list.erase(std::remove(list.begin(), list.end(), low), list.end());
                }
            visited.insert({cur[0], cur[1], cur[2]});
            ++steps;
        }
    }
};

std::vector<Cell> LowerCells(const WallList3d& list) {
    std::vector<Cell> out;
    for (Point p : list.points())
        out.push_back({static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                       static_cast<int>(std::floor(p.z))});
    return out;
}

TEST(CubeMazeCarving, ASeedGivesTheCubeOfThePlainCarving) {
    for (int n : {2, 3, 5, 9, 16})
        for (unsigned seed : {1u, 7u, 123u})
            for (bool randomize : {false, true}) {
                SCOPED_TRACE(testing::Message() << "n " << n << " seed " << seed << " randomize " << randomize);
                Carved c(n, seed, randomize);
                const int after = eng::Random::Range(0, 1 << 30);
                eng::Random::Seed(seed);
                PlainCube plain(n, randomize);
                EXPECT_EQ(eng::Random::Range(0, 1 << 30), after);  // as many draws
                EXPECT_EQ(c.gen.carvingSteps, plain.steps);
                EXPECT_EQ(LowerCells(c.gen.wallsY), plain.walls[0]);
                EXPECT_EQ(LowerCells(c.gen.wallsX), plain.walls[1]);
                EXPECT_EQ(LowerCells(c.gen.wallsZ), plain.walls[2]);
            }
}

}  // namespace
