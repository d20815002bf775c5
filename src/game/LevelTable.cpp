// The level table: from level 10 on the maze grows by 2 cells every 5 levels up to 60.
#include "game/LevelTable.h"

#include "engine/core/Random.h"

namespace {

// clang-format off
constexpr LevelRow kRows[] = {
    // first level  size  zombies [min, max)
    {   0,   6,   0,  1},  // also every level below 0
    {   3,   8,   1,  2},
    {  10,  10,   2,  4},
    {  15,  12,   2,  4},
    {  20,  14,   2,  5},
    {  25,  16,   3,  5},
    {  30,  18,   3,  5},
    {  35,  20,   4,  6},
    {  40,  22,   4,  7},
    {  45,  24,   4,  7},
    {  50,  26,   5,  8},
    {  55,  28,   5,  8},
    {  60,  30,   5,  9},
    {  65,  32,   6,  9},
    {  70,  34,   6,  9},
    {  75,  36,   6, 10},
    {  80,  38,   7, 12},
    {  85,  40,   7, 12},
    {  90,  42,   8, 14},
    {  95,  44,   8, 14},
    { 100,  46,   9, 15},
    { 105,  48,   9, 15},
    { 110,  50,  10, 15},
    { 115,  52,  10, 15},
    { 120,  54,  11, 16},
    { 125,  56,  11, 16},
    { 130,  58,  12, 18},
    { 135,  60,  13, 20},  // and every level after
};
// clang-format on

}  // namespace

std::span<const LevelRow> LevelTable::Rows() { return kRows; }

const LevelRow& LevelTable::For(int level) {
    const LevelRow* row = &kRows[0];
    for (const LevelRow& r : kRows)
        if (level >= r.firstLevel) row = &r;
    return *row;
}

int LevelTable::DrawZombies(const LevelRow& row) { return eng::Random::Range(row.zombiesMin, row.zombiesMax); }
