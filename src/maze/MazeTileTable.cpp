// The one table of cell tiles, read by the generator and by the scene's tile templates.
#include "maze/MazeTileTable.h"

#include <array>
#include <iterator>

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

static_assert(std::size(kRows) == MazeTileTable::kRowCount);

const MazeTileRow* MazeTileTable::Find(bool right, bool left, bool up, bool down) {
    // The rows by their four walls as bits, made once: every cell of a level asks.
    static const auto byWalls = [] {
        std::array<const MazeTileRow*, 16> out{};
        for (const MazeTileRow& row : kRows) {
            const size_t bits = row.right | row.left << 1 | row.up << 2 | row.down << 3;
            if (!out[bits]) out[bits] = &row;  // the first matching row, as a walk finds it
        }
        return out;
    }();
    return byWalls[static_cast<size_t>(right) | static_cast<size_t>(left) << 1 | static_cast<size_t>(up) << 2 |
                   static_cast<size_t>(down) << 3];
}
