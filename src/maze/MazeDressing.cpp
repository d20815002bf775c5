// The dungeon table and the torches' places beside the doors.
#include "maze/MazeDressing.h"

#include <iterator>

namespace {

using G = MazeGenerator2d;
// clang-format off
const DungeonRow kDungeons[] = {
    // type    entrance piece     exit piece        wall material  reverb preset
    {"stone", &G::enterCellStone, &G::exitCellStone, &G::wallsStone, "stone corridor"},
    {"wood",  &G::enterCellWood,  &G::exitCellWood,  &G::wallsWood,  "living room"},
    {"sand",  &G::enterCellSand,  &G::exitCellSand,  &G::wallsSand,  "dizzy"},
};
// clang-format on

}  // namespace

const DungeonRow* MazeDressing::Dungeon(int dungeonType) {
    if (dungeonType < 0 || dungeonType >= static_cast<int>(std::size(kDungeons))) return nullptr;
    return &kDungeons[dungeonType];
}

eng::Vec3 MazeDressing::EntranceTorch(eng::Vec3 s, eng::Vec3 t) {
    return eng::Vec3{s.x - kTorchOffset, s.y + kTorchOffset, 0} + t;
}

eng::Vec3 MazeDressing::ExitTorch(eng::Vec3 e, eng::Vec3 t) {
    return eng::Vec3{e.x + kTorchOffset, e.y - kTorchOffset, 0} + t;
}
