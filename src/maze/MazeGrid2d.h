// The maze's carving on a plain grid of cells and walls, one step at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "maze/TakeList.h"

// A cell of the grid, or the cell beyond the border when a coordinate is -1.
struct GridPoint {
    int x = 0, y = 0;
    bool operator==(const GridPoint&) const = default;
    GridPoint operator+(GridPoint o) const { return {x + o.x, y + o.y}; }
    GridPoint operator-(GridPoint o) const { return {x - o.x, y - o.y}; }
};

// A wall is known by the cell left of it (vertical) or below it (horizontal), so the
// outer walls on the left and at the bottom belong to cells with a coordinate of -1.
// Its midpoint is (cell.x + 0.5, cell.y) or (cell.x, cell.y + 0.5).
struct GridWall {
    bool vertical = false;
    GridPoint cell;
    bool operator==(const GridWall&) const = default;
};

// What one carving step did, for whoever mirrors the carving in other terms.
struct GridStep {
    // The head moved into a new cell (and `entered` is that cell).
    bool moved = false;
    // The head left a branch cell, which was appended to the branch cells.
    bool branched = false;
    // The head jumped back to the branch cell at this index, which was taken out; -1 if not.
    int resumed = -1;
    // The wall the move crossed, when it was still standing.
    std::optional<GridWall> opened;
    GridPoint entered;
};

// The carving itself, and nothing of the scene: a head walks the grid, entering a random
// unvisited neighbour each step and opening the wall between; a head with nowhere to go
// resumes a random branch cell. Random draws go through the given source, one call per
// draw, in the order the steps make them.
class MazeGrid2d {
public:
    // A uniform integer n with a <= n < b, and a itself when b <= a.
    using RandomRange = std::function<int(int a, int b)>;
    // The neighbour offsets in the fixed candidate order.
    enum Direction { kRight, kLeft, kUp, kDown, kDirections };
    static constexpr GridPoint kOffsets[kDirections] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

    explicit MazeGrid2d(RandomRange range = {}) : range_(std::move(range)) {}

    // Every wall standing, nothing carved, the head and the last cell at (0, 0).
    void Reset(int size);
    // Puts the head on `cell` without entering it, as if it had come from `from`.
    void StartAt(GridPoint cell, GridPoint from = GridPoint{}) {
        head_ = cell;
        last_ = from;
    }
    // A carving laid out part-way: `cell` counts as entered (no wall opens), or waits as a
    // branch cell.
    void Enter(GridPoint cell);
    void AddBranch(GridPoint cell);
    // One step; sets finished() when there is neither a move nor a branch cell left.
    GridStep Step();
    // Straight from Reset to the end of the carving.
    void CarveAll();

    // Discourages straight corridors: a straight draw is redrawn among the candidates before it.
    bool randomize = false;

    int size() const { return size_; }
    bool Inside(GridPoint c) const { return c.x >= 0 && c.y >= 0 && c.x < size_ && c.y < size_; }
    bool Visited(GridPoint c) const { return Inside(c) && visited_[Index(c)]; }
    bool Standing(GridWall w) const;
    // Puts up or knocks out a wall of the grid (a wall outside it is ignored): the extra
    // openings after carving, and carvings laid out by hand.
    void SetStanding(GridWall w, bool standing);
    // Walls of one orientation standing now.
    size_t standingCount(bool vertical) const { return standing_[vertical]; }
    // The `i`-th standing wall of one orientation in list order, i < standingCount().
    GridWall StandingAt(bool vertical, size_t i) const;
    // Wall slots of one orientation, standing or not, in list order.
    size_t wallSlots() const { return vertical_.size(); }
    bool StandingSlot(bool vertical, size_t slot) const { return (vertical ? vertical_ : horizontal_)[slot] != 0; }
    GridWall WallOfSlot(bool vertical, size_t slot) const;
    // The wall between a cell and its neighbour in direction `d`.
    static GridWall WallBeside(GridPoint cell, Direction d);
    // Every wall of the grid in list order: horizontal ones row by row from the bottom,
    // then vertical ones row by row from the bottom, left to right within a row.
    std::vector<GridWall> AllWalls(bool vertical) const;
    // The same walls, one call each, in the same order.
    template <class Visit>
    void ForEachWall(bool vertical, Visit&& visit) const {
        if (vertical) {
            for (int y = 0; y < size_; ++y)
                for (int x = -1; x < size_; ++x) visit(GridWall{true, {x, y}});
        } else {
            for (int y = -1; y < size_; ++y)
                for (int x = 0; x < size_; ++x) visit(GridWall{false, {x, y}});
        }
    }
    // Cells entered, in order of entry; the starting cell only once it is entered again.
    const std::vector<GridPoint>& entered() const { return entered_; }
    // The branch cells waiting, in the order they were kept.
    std::vector<GridPoint> branches() const;
    size_t branchCount() const { return branches_.size(); }
    GridPoint head() const { return head_; }
    GridPoint last() const { return last_; }
    bool finished() const { return finished_; }
    // All cells entered: the carving is done even before a step finds nothing to do.
    bool complete() const { return entered_.size() >= static_cast<size_t>(size_) * static_cast<size_t>(size_); }

private:
    size_t Index(GridPoint c) const { return static_cast<size_t>(c.y) * static_cast<size_t>(size_) + static_cast<size_t>(c.x); }
    // Slot of a wall in its orientation's array, which is also its place in list order.
    size_t WallSlot(GridWall w) const;
    bool OnGrid(GridWall w) const;
    int Draw(int a, int b) const;
    void Open(GridWall w, GridStep& step);

    RandomRange range_;
    int size_ = 0;
    std::vector<std::uint8_t> visited_;
    std::vector<std::uint8_t> vertical_, horizontal_;
    // Standing walls, horizontal then vertical.
    size_t standing_[2] = {0, 0};
    std::vector<GridPoint> entered_;
    // Branch cells in the order they were kept; a resume takes one in O(log n).
    TakeList<GridPoint> branches_;
    GridPoint head_, last_;
    bool finished_ = false;
};
