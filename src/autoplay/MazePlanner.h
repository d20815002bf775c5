// Paths through a finished maze, read from its wall lists: what the playtest bot plans with.
#pragma once

#include <vector>

#include "engine/core/Math.h"

class WallPoints;

class MazePlanner {
public:
    struct Cell {
        int x = 0, y = 0;
        bool operator==(const Cell&) const = default;
    };

    // `vert` and `horiz` are the generator's wall lists in grid coordinates.
    MazePlanner(int size, const WallPoints& vert, const WallPoints& horiz);

    int size() const { return size_; }
    bool Inside(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < size_ && c.y < size_; }
    // True when no wall stands between the cell and its neighbour (dx, dy).
    bool Open(Cell c, int dx, int dy) const;
    // Steps from `from` to every cell; -1 where none leads.
    std::vector<int> Distances(Cell from) const;
    // The cells from `from` to `to`, both included; empty when unreachable.
    std::vector<Cell> Path(Cell from, Cell to) const;

    // The grid cell of a world point of the level, which is centred on the origin.
    Cell CellAt(eng::Vec2 world) const;
    // The world centre of a grid cell.
    eng::Vec2 CentreOf(Cell c) const;
    int Index(Cell c) const { return c.y * size_ + c.x; }

private:
    // Distances from `from`; with a cell index, it stops once that cell is reached, when
    // every cell nearer than it has its distance and the rest may still read -1.
    std::vector<int> Search(Cell from, int stopAt) const;

    int size_;
    // Open sides per cell: bit 0 right, 1 left, 2 up, 3 down.
    std::vector<unsigned char> open_;
};
