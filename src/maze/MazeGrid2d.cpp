// The carving step on the plain grid: candidates, the straight-line redraw, branch cells.
#include "maze/MazeGrid2d.h"

// Carves a maze by walking a head over a square grid held in flat arrays. Step lists the head's
// unvisited neighbours, draws one, opens the wall between and moves there; with none left it jumps
// to a random waiting branch cell. Reset has to come first, since it sizes the arrays the other
// methods index into. Visited flags change together with the entry list, and wall slots with the
// standing counts.
void MazeGrid2d::Reset(int size) {
    size_ = size > 0 ? size : 0;
    const size_t cells = static_cast<size_t>(size_) * static_cast<size_t>(size_);
    // A row has one more vertical wall than it has cells, and likewise a column for horizontal
    // walls: size 4 gives 16 cells and 20 walls per orientation.
    const size_t walls = static_cast<size_t>(size_) * static_cast<size_t>(size_ + 1);
    visited_.assign(cells, 0);
    vertical_.assign(walls, 1);
    horizontal_.assign(walls, 1);
    standing_[0] = standing_[1] = walls;
    entered_.clear();
    entered_.reserve(cells);
    branches_.clear();
    head_ = last_ = GridPoint{};
    finished_ = false;
}

void MazeGrid2d::Enter(GridPoint cell) {
    // A cell entered twice would lengthen the entry list, whose length complete() compares with
    // the cell count.
    if (!Inside(cell) || visited_[Index(cell)]) return;
    visited_[Index(cell)] = 1;
    entered_.push_back(cell);
}

// The + 1 moves the border's -1 to 0. With size 4, vertical wall (-1, 2) gets slot 2 * 5 + 0 = 10,
// and WallOfSlot turns 10 back into (-1, 2).
size_t MazeGrid2d::WallSlot(GridWall w) const {
    const auto n = static_cast<size_t>(size_);
    if (w.vertical) return static_cast<size_t>(w.cell.y) * (n + 1) + static_cast<size_t>(w.cell.x + 1);
    return static_cast<size_t>(w.cell.y + 1) * n + static_cast<size_t>(w.cell.x);
}

bool MazeGrid2d::OnGrid(GridWall w) const {
    // Vertical walls run from x = -1 to size - 1 on rows 0 to size - 1; horizontal ones
    // the other way round.
    const GridPoint c = w.cell;
    const int lowX = w.vertical ? -1 : 0, lowY = w.vertical ? 0 : -1;
    return c.x >= lowX && c.y >= lowY && c.x < size_ && c.y < size_;
}

// OnGrid is tested first because a wall off the grid can share a slot with a real one: with size
// 4, vertical (4, 0) would read slot 5, which belongs to (-1, 1).
bool MazeGrid2d::Standing(GridWall w) const { return OnGrid(w) && (w.vertical ? vertical_ : horizontal_)[WallSlot(w)] != 0; }

void MazeGrid2d::SetStanding(GridWall w, bool standing) {
    if (!OnGrid(w)) return;
    std::uint8_t& slot = (w.vertical ? vertical_ : horizontal_)[WallSlot(w)];
    // Setting a wall to the state it already has must not touch the count.
    if ((slot != 0) == standing) return;
    slot = standing ? 1 : 0;
    standing ? ++standing_[w.vertical] : --standing_[w.vertical];
}

GridWall MazeGrid2d::WallOfSlot(bool vertical, size_t slot) const {
    const auto n = static_cast<size_t>(size_);
    if (vertical) return {true, {static_cast<int>(slot % (n + 1)) - 1, static_cast<int>(slot / (n + 1))}};
    return {false, {static_cast<int>(slot % n), static_cast<int>(slot / n) - 1}};
}

GridWall MazeGrid2d::StandingAt(bool vertical, size_t i) const {
    const std::vector<std::uint8_t>& slots = vertical ? vertical_ : horizontal_;
    // i drops only at standing slots: for slots 1, 0, 1, 1 and i = 1 the result is slot 2.
    for (size_t s = 0; s < slots.size(); ++s)
        if (slots[s] && i-- == 0) return WallOfSlot(vertical, s);
    return {};
}

GridWall MazeGrid2d::WallBeside(GridPoint cell, Direction d) {
    switch (d) {
        case kRight: return {true, cell};
        case kLeft: return {true, cell + GridPoint{-1, 0}};
        case kUp: return {false, cell};
        default: return {false, cell + GridPoint{0, -1}};
    }
}

std::vector<GridWall> MazeGrid2d::AllWalls(bool vertical) const {
    std::vector<GridWall> out;
    out.reserve(static_cast<size_t>(size_) * static_cast<size_t>(size_ + 1));
    ForEachWall(vertical, [&](GridWall w) { out.push_back(w); });
    return out;
}

int MazeGrid2d::Draw(int a, int b) const { return range_ ? range_(a, b) : a; }

void MazeGrid2d::Open(GridWall w, GridStep& step) {
    std::uint8_t& slot = (w.vertical ? vertical_ : horizontal_)[WallSlot(w)];
    // The wall into the starting cell may be open already when the head comes back to it.
    if (slot) {
        step.opened = w;
        --standing_[w.vertical];
    }
    slot = 0;
}

GridStep MazeGrid2d::Step() {
    GridStep step;
    const GridPoint c = head_;
    GridPoint candidates[kDirections];
    Direction directions[kDirections];
    int n = 0;
    for (int d = 0; d < kDirections; ++d) {
        const GridPoint p = c + kOffsets[d];
        if (Inside(p) && !visited_[Index(p)]) {
            candidates[n] = p;
            directions[n] = static_cast<Direction>(d);
            ++n;
        }
    }

    if (n == 0) {
        if (branches_.empty()) {
            finished_ = true;
            return step;
        }
        const int i = Draw(0, static_cast<int>(branches_.size()));
        // A resume takes the whole step: the head jumps, nothing is entered and last_ stays as it
        // was.
        head_ = branches_.TakeAt(static_cast<size_t>(i));
        step.resumed = i;
        return step;
    }

    int h = 0;
    if (n > 1) {
        // For a head that came from below with right, left and up free, up is h = 2 and is redrawn
        // as 0 or 1. A straight draw at h = 0 stays, as Draw(0, 0) gives 0.
        h = Draw(0, n);
        // Straight: the move would carry on in the direction the head came from.
        if (randomize && last_ == c - kOffsets[directions[h]]) h = Draw(0, h);
        // Another neighbour is still free after this move, so the cell is worth coming back to.
        AddBranch(c);
        step.branched = true;
    }
    last_ = c;
    head_ = candidates[h];
    Open(WallBeside(c, directions[h]), step);
    visited_[Index(head_)] = 1;
    entered_.push_back(head_);
    step.moved = true;
    step.entered = head_;
    return step;
}

void MazeGrid2d::AddBranch(GridPoint cell) { branches_.push_back(cell); }

std::vector<GridPoint> MazeGrid2d::branches() const { return branches_.items(); }

// Stopping at complete() spares the steps that would only use up leftover branch cells.
void MazeGrid2d::CarveAll() {
    while (!finished_ && !complete()) Step();
}
