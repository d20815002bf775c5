// The points of a wall list on the half-unit grid as a bitmap, for the four wall tests per
// cell of a level's finish (thousands of hash lookups before). Answers as the list's
// Contains does, which it asks for any point off the grid or outside the bitmap.
#pragma once

#include <vector>

#include "maze/PointList.h"

class WallMask {
public:
    // The points of `list` with both coordinates in -1 .. size + 1 on the half-unit grid.
    WallMask(const PointList& list, int size) : list_(list), lo_(-2), side_(2 * size + 6) {
        bits_.assign(static_cast<size_t>(side_) * side_, false);
        for (const PointList::Point& p : list.points()) {
            int x, y;
            if (Cell(p, x, y)) bits_[static_cast<size_t>(y) * side_ + x] = true;
        }
    }
    bool Contains(PointList::Point p) const {
        int x, y;
        if (!Cell(p, x, y)) return list_.Contains(p);
        return bits_[static_cast<size_t>(y) * side_ + x];
    }

private:
    // Doubling is exact, so two points share a cell exactly when they are equal (0 and
    // -0 alike, as the list compares them).
    bool Cell(PointList::Point p, int& x, int& y) const {
        const float fx = p.x * 2, fy = p.y * 2;
        // Inside the bitmap first (a NaN is not), then on the grid.
        if (!(fx >= lo_ && fy >= lo_ && fx < lo_ + side_ && fy < lo_ + side_)) return false;
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        if (static_cast<float>(ix) != fx || static_cast<float>(iy) != fy) return false;
        x = ix - lo_;
        y = iy - lo_;
        return true;
    }

    const PointList& list_;
    int lo_, side_;
    std::vector<bool> bits_;
};
