// The one table of cell tiles, read by the generator and by the scene's tile templates.
#include "maze/MazeTileTable.h"

namespace {

using G = MazeGenerator2d;
constexpr bool W = true;   // wall
constexpr bool O = false;  // open
// clang-format off
const MazeTileRow kRows[] = {
    // right left up down  tile template                     dead end
    {O, O, O, O, &G::noWallsCell,     "noWallsCell",     false},
    {W, O, O, O, &G::rightCell,       "rightCell",       false},
    {O, W, O, O, &G::leftCell,        "leftCell",        false},
    {O, O, W, O, &G::upCell,          "upCell",          false},
    {O, O, O, W, &G::downCell,        "downCell",        false},
    {W, W, O, O, &G::rightLeftCell,   "rightLeftCell",   false},
    {W, O, W, O, &G::rightUpCell,     "rightUpCell",     false},
    {W, O, O, W, &G::rightDownCell,   "rightDownCell",   false},
    {O, W, W, O, &G::leftUpCell,      "leftUpCell",      false},
    {O, W, O, W, &G::leftDownCell,    "leftDownCell",    false},
    {O, O, W, W, &G::upDownCell,      "upDownCell",      false},
    {O, W, W, W, &G::closedLeftCell,  "closedLeftCell",  true},
    {W, O, W, W, &G::closedRightCell, "closedRightCell", true},
    {W, W, W, O, &G::closedUpCell,    "closedUpCell",    true},
    {W, W, O, W, &G::closedDownCell,  "closedDownCell",  true},
};
// clang-format on

}  // namespace

std::span<const MazeTileRow> MazeTileTable::Rows() { return kRows; }

const MazeTileRow* MazeTileTable::Find(bool right, bool left, bool up, bool down) {
    for (const MazeTileRow& row : kRows)
        if (row.right == right && row.left == left && row.up == up && row.down == down) return &row;
    return nullptr;
}
