// The tile table: one row for every wall combination a carved cell can have.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>
#include <string>

#include "maze/MazeTileTable.h"

namespace {

// A true argument to Find means a wall on that side, and bits counts through all 16 sets of walls.
// Only 15, walls on every side, must come back null.
TEST(MazeTileTableTest, EveryCombinationButTheClosedCellHasExactlyOneRow) {
    std::set<const MazeTileRow*> used;
    for (int bits = 0; bits < 16; ++bits) {
        const bool right = bits & 1, left = bits & 2, up = bits & 4, down = bits & 8;
        const MazeTileRow* row = MazeTileTable::Find(right, left, up, down);
        if (bits == 15) {
            EXPECT_EQ(row, nullptr) << "a cell closed all round gets no tile";
            continue;
        }
        ASSERT_NE(row, nullptr) << "walls " << bits;
        EXPECT_EQ((std::tuple{row->right, row->left, row->up, row->down}), (std::tuple{right, left, up, down}));
        // The bools add up as ints, so three walls make a dead end: bits 7 walls right, left and
        // up, sums to 3 and leaves only down open.
        EXPECT_EQ(row->deadEnd, right + left + up + down == 3) << row->name;
        used.insert(row);
    }
    EXPECT_EQ(used.size(), MazeTileTable::Rows().size()) << "a row no combination reaches";
}

TEST(MazeTileTableTest, DeadEndsAreNamedAfterTheirClosedSideAndEveryTemplateIsDistinct) {
    std::set<std::string> names;
    std::vector<MazeGenerator2d::ObjectRef MazeGenerator2d::*> fields;
    for (const MazeTileRow& row : MazeTileTable::Rows()) {
        names.insert(row.name);
        // Each field is checked against those of all earlier rows, which covers every pair.
        // Pointers to members have no ordering, so a std::set as used for the names would not
        // compile.
        for (auto field : fields) EXPECT_NE(field, row.tile) << row.name << " shares a template field";
        fields.push_back(row.tile);
        if (!row.deadEnd) continue;
        // Closed on the named side and both beside it: open only opposite the name.
        const std::string open = !row.right ? "Left" : !row.left ? "Right" : !row.up ? "Down" : "Up";
        // With only the right side open, row.right is false, "Left" is picked and the name must be
        // closedLeftCell.
        EXPECT_EQ(std::string(row.name), "closed" + open + "Cell");
    }
    EXPECT_EQ(names.size(), MazeTileTable::Rows().size());
}

}  // namespace
