// The level sequence: which maze size and how many zombies the stored level counter gives.
#pragma once

#include <span>

struct LevelRow {
    // First level counter value of the row; the first row also takes everything below.
    int firstLevel;
    // Cells per maze side.
    int size;
    // Zombies: a uniform random integer in [zombiesMin, zombiesMax).
    int zombiesMin;
    int zombiesMax;
};

class LevelTable {
public:
    // Every row, by rising first level.
    static std::span<const LevelRow> Rows();
    // The row of a level counter value; any value below 3 (negative ones too) gives the
    // first row, anything from 135 on the last.
    static const LevelRow& For(int level);
    // Draws the zombie count of a row from the shared random generator.
    static int DrawZombies(const LevelRow& row);
};
