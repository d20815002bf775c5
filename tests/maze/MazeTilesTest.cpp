// Cell tiles from the walls, the dead ends in carving order, and the shift to the origin.
#include <gtest/gtest.h>

#include "maze/MazeTestSupport.h"

namespace {

using maze_test::MazeTest;
using maze_test::Point;
using maze_test::SidesOf;
using maze_test::TileSides;
using maze_test::TileTable;

// Every open/wall combination but the closed box, set up directly on the wall lists.
TEST_F(MazeTest, EachWallCombinationGetsItsTile) {
    for (const TileSides& t : TileTable()) {
        maze_test::OneCellMaze(*gen, t);
        size_t before = Tiles().size();
        gen->PlaceCells();
        auto tiles = Tiles();
        ASSERT_EQ(tiles.size(), before + 1) << t.name;
        EXPECT_EQ(tiles.back()->name, std::string(t.name) + "(Clone)");
        EXPECT_EQ(tiles.back()->transform().position(), eng::Vec3(1, 1, 0));
        EXPECT_EQ(gen->deadEnds.size(), t.deadEnd ? 1u : 0u) << t.name;
    }
}

TEST_F(MazeTest, SixBySixGivesThirtySixTilesAndTheDeadEndsInCarvingOrder) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        eng::Random::Seed(seed);
        gen->GenerateMaze(6, 0, false);
        ASSERT_TRUE(RunToFinish(1000));
        auto tiles = Tiles();
        ASSERT_EQ(tiles.size(), 36u);
        // Tiles were made in carving order, so their order is the order of visPoints.
        std::vector<Point> deadEndTiles;
        const float c = 6 * 0.5f - 0.5f;
        for (size_t i = 0; i < tiles.size(); ++i) {
            Point at = tiles[i]->transform().position().xy() + Point{c, c};
            EXPECT_EQ(at, gen->visPoints()[i]);
            if (SidesOf(tiles[i]->name)->deadEnd) deadEndTiles.push_back(at);
        }
        EXPECT_FALSE(deadEndTiles.empty());
        EXPECT_EQ(gen->deadEnds, deadEndTiles);
        ClearLevel();
    }
}

TEST_F(MazeTest, CollectShiftsTheLevelCentreToTheOriginAndMovesTheCamera) {
    // A part that already hangs below the maze parent is left where it is by the
    // gathering; a part that is a root moves with the maze.
    eng::GameObject* leftover = scene().CreateObject("leftover", &mazeParent->transform());
    leftover->tag = "MazePart";
    leftover->transform().SetLocalPosition({3, 3, 0});
    eng::GameObject* loose = scene().CreateObject("loose");
    loose->tag = "MazePart";
    loose->transform().SetLocalPosition({3, 3, 0});
    eng::Random::Seed(9);
    gen->GenerateMaze(10, 0, false);
    ASSERT_TRUE(RunToFinish(2000));
    EXPECT_EQ(leftover->transform().position(), eng::Vec3(3, 3, 0));
    EXPECT_EQ(loose->transform().position(), eng::Vec3(-1.5f, -1.5f, 0));
    EXPECT_EQ(loose->transform().parent(), &mazeParent->transform());
    EXPECT_EQ(gen->startCell->transform().position(), eng::Vec3(-4.5f, 4.5f, 0));
    EXPECT_EQ(gen->endCell->transform().position(), eng::Vec3(4.5f, -4.5f, 0));
    EXPECT_EQ(gen->startCell->transform().parent(), &mazeParent->transform());
    EXPECT_EQ(mazeParent->transform().position(), eng::Vec3(0, 0, 0));
    for (eng::GameObject* tile : Tiles()) {
        EXPECT_EQ(tile->transform().parent(), &mazeParent->transform());
        eng::Vec3 p = tile->transform().position();
        EXPECT_TRUE(p.x >= -4.5f && p.x <= 4.5f && p.y >= -4.5f && p.y <= 4.5f);
        EXPECT_EQ(p.x - std::floor(p.x), 0.5f);
    }
    EXPECT_EQ(camera->transform().position(), eng::Vec3(-4.5f, 4.5f, -10));
    // The generator's own lists stay in grid coordinates.
    EXPECT_EQ(gen->startPoint, Point(0, 9));
}

TEST_F(MazeTest, TorchesStandBesideEntranceAndExitOutsideTheMergedParent) {
    eng::GameObject* torch = scene().CreateTemplate("torchTemplate");
    torch->tag = "MazePart";
    torch->transform().SetLocalPosition({0.05f, 0.1f, -0.5f});
    gen->torchTemplate = torch;
    eng::Random::Seed(21);
    gen->GenerateMaze(10, 0, false);
    ASSERT_TRUE(RunToFinish(2000));
    auto torches = scene().FindAll("torchTemplate(Clone)");
    ASSERT_EQ(torches.size(), 2u);
    EXPECT_EQ(torches[0]->transform().position(), eng::Vec3(-4.5f - 0.35f + 0.05f, 4.5f + 0.35f + 0.1f, -0.5f));
    EXPECT_EQ(torches[1]->transform().position(), eng::Vec3(4.5f + 0.35f + 0.05f, -4.5f - 0.35f + 0.1f, -0.5f));
    for (auto* t : torches) EXPECT_EQ(t->transform().parent(), nullptr);
}

TEST_F(MazeTest, MissingTemplatesAreLoggedAndSkipped) {
    gen->upDownCell = nullptr;
    gen->enterCellStone = gen->enterCellWood = gen->enterCellSand = nullptr;
    eng::Random::Seed(4);
    gen->GenerateMaze(8, 0, false);
    ASSERT_TRUE(RunToFinish(2000));
    EXPECT_FALSE(gen->startCell);
    EXPECT_TRUE(eng::Log::Contains("template enterCell unset"));
    EXPECT_EQ(gen->visPoints().size(), 64u);
}

}  // namespace
