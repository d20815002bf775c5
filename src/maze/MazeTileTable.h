// The tile table: which tile template a cell gets by the walls still standing on its sides.
#pragma once

#include <cstddef>
#include <span>

#include "maze/MazeGenerator2d.h"

// One row per tile template, in the order the scene paints their floors. The four dead
// ends are closed on the named side and both sides next to it; a cell closed on all
// four sides cannot happen after carving and has no row.
struct MazeTileRow {
    bool right, left, up, down;  // true: a wall on that side
    MazeGenerator2d::ObjectRef MazeGenerator2d::*tile;
    const char* name;  // the template's name, which is the field's name
    bool deadEnd;
};

class MazeTileTable {
public:
    static std::span<const MazeTileRow> Rows();
    // The row for these walls, or nullptr for a cell closed all round.
    static const MazeTileRow* Find(bool right, bool left, bool up, bool down);
    // A row's place in Rows().
    static size_t IndexOf(const MazeTileRow& row) { return static_cast<size_t>(&row - Rows().data()); }
    static constexpr size_t kRowCount = 15;
};
