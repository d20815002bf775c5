// The carving's cells and standing walls read as the world points the level is built from.
#pragma once

#include <cmath>
#include <cstddef>
#include <iterator>
#include <vector>

#include "engine/core/Math.h"
#include "maze/MazeGrid2d.h"

// What a standard algorithm asks of an iterator that hands out points by value.
struct PointIteratorTypes {
    using iterator_category = std::forward_iterator_tag;
    using value_type = eng::Vec2;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = eng::Vec2;
};

// Cells as world points: cell (x, y) lies at (x, y), one world unit per cell.
class CellPoints {
public:
    using Point = eng::Vec2;
    static Point ToPoint(GridPoint c) { return Point{static_cast<float>(c.x), static_cast<float>(c.y)}; }
    // The cell at `p` when both coordinates are whole numbers of at most `reach`; false
    // for every other point (a NaN included).
    static bool CellAt(Point p, float reach, GridPoint& out) {
        if (!(std::fabs(p.x) <= reach && std::fabs(p.y) <= reach)) return false;
        if (std::floor(p.x) != p.x || std::floor(p.y) != p.y) return false;
        out = GridPoint{static_cast<int>(p.x), static_cast<int>(p.y)};
        return true;
    }

    // A view of `cells`, which must outlive it.
    explicit CellPoints(const std::vector<GridPoint>& cells) : cells_(&cells) {}

    class Iterator : public PointIteratorTypes {
    public:
        explicit Iterator(std::vector<GridPoint>::const_iterator at) : at_(at) {}
        Point operator*() const { return ToPoint(*at_); }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const Iterator& o) const { return at_ == o.at_; }

    private:
        std::vector<GridPoint>::const_iterator at_;
    };

    size_t size() const { return cells_->size(); }
    bool empty() const { return cells_->empty(); }
    Point operator[](size_t i) const { return ToPoint((*cells_)[i]); }
    Iterator begin() const { return Iterator(cells_->begin()); }
    Iterator end() const { return Iterator(cells_->end()); }

private:
    const std::vector<GridPoint>* cells_;
};

// One orientation's standing walls as their midpoints, in the grid's list order: vertical
// walls at (x + 0.5, y), horizontal ones at (x, y + 0.5), x and y the wall's cell.
class WallPoints {
public:
    using Point = eng::Vec2;

    WallPoints(const MazeGrid2d& grid, bool vertical) : grid_(&grid), vertical_(vertical) {}

    static Point MidpointOf(GridWall w) {
        const Point c = CellPoints::ToPoint(w.cell);
        return w.vertical ? Point{c.x + 0.5f, c.y} : Point{c.x, c.y + 0.5f};
    }
    // The wall of this orientation whose midpoint is `p`, when `p` is one (any wall of the
    // half-unit lattice, inside the grid or not); false for every other point.
    bool WallAt(Point p, GridWall& out) const {
        const Point cell = vertical_ ? Point{p.x - 0.5f, p.y} : Point{p.x, p.y - 0.5f};
        out.vertical = vertical_;
        return CellPoints::CellAt(cell, static_cast<float>(grid_->size()) + 2, out.cell);
    }

    class Iterator : public PointIteratorTypes {
    public:
        Iterator(const MazeGrid2d* grid, bool vertical, size_t slot) : grid_(grid), vertical_(vertical), slot_(slot) {
            Skip();
        }
        Point operator*() const { return MidpointOf(grid_->WallOfSlot(vertical_, slot_)); }
        Iterator& operator++() {
            ++slot_;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& o) const { return slot_ == o.slot_; }

    private:
        void Skip() {
            while (slot_ < grid_->wallSlots() && !grid_->StandingSlot(vertical_, slot_)) ++slot_;
        }
        const MazeGrid2d* grid_;
        bool vertical_;
        size_t slot_;
    };

    size_t size() const { return grid_->standingCount(vertical_); }
    bool empty() const { return size() == 0; }
    // Entry `i` in list order, i < size(): a walk over the slots.
    Point operator[](size_t i) const { return MidpointOf(grid_->StandingAt(vertical_, i)); }
    Iterator begin() const { return Iterator(grid_, vertical_, 0); }
    Iterator end() const { return Iterator(grid_, vertical_, grid_->wallSlots()); }
    std::vector<Point> points() const { return std::vector<Point>(begin(), end()); }
    // True when a standing wall has its midpoint at `p`.
    bool Contains(Point p) const {
        GridWall w;
        return WallAt(p, w) && grid_->Standing(w);
    }

private:
    const MazeGrid2d* grid_;
    bool vertical_;
};
