// Populating a finished maze: key, items, player, zombies and the hand-over to the player.
#include <cmath>

#include "MazeTestSupport.h"
#include "actors/Control2D.h"
#include "actors/Rewire.h"
#include "game/MainControl.h"

namespace maze_test {
namespace {

// Fixture for calling the generator's placing step directly. A test lays out its lists with Grid,
// sets the switches and counts, calls PlaceItem, then reads the result back from the scene by
// clone name.
class Population : public MazeTest {
protected:
    void SetUp() override {
        MazeTest::SetUp();
        key = Template("ItemKey");
        gen->keyTemplate = key;
        for (const char* name : {"ItemGold", "ItemAmmo"}) gen->itemTemplates.push_back(Template(name));
        eng::GameObject* z = scene().CreateTemplate("zombie");
        z->tag = "Enemy";
        gen->zombie = z;
    }

    // A generator state as carving leaves it, without carving: the lists set by hand.
    void Grid(int size, std::vector<Point> deadEnds, std::vector<Point> visited = {}) {
        // Entrance is the top-left cell and exit the bottom-right: size 10 gives (0, 9) and (9,
        // 0). The grid is reset before the visited cells are entered, so its entered list holds
        // just those cells. The one extra item is drawn from that list, while the dead ends serve
        // the key and the ordinary items.
        gen->size = size;
        gen->startPoint = {0, static_cast<float>(size - 1)};
        gen->endPoint = {static_cast<float>(size - 1), 0};
        gen->deadEnds = std::move(deadEnds);
        gen->grid().Reset(size);
        for (Point p : visited) gen->grid().Enter({static_cast<int>(p.x), static_cast<int>(p.y)});
        // Zeroed here because tests lay a new grid for each seed and compare this count after each
        // PlaceItem.
        gen->startItemCount = 0;
    }
    std::vector<Point> Placed(const std::string& name) {
        std::vector<Point> out;
        scene().ForEach([&](eng::GameObject& o) {
            // An object already marked for destruction can still be met in the walk, so it must
            // not count as placed.
            if (o.name == name && !o.destroyPending()) out.push_back(o.transform().position().xy());
        });
        return out;
    }
    std::vector<Point> Items() {
        // Gold comes first, then ammo, so the order is not the order of placing. Tests should
        // compare counts and membership, or a list of one.
        std::vector<Point> out = Placed("ItemGold(Clone)");
        for (Point p : Placed("ItemAmmo(Clone)")) out.push_back(p);
        return out;
    }

    eng::GameObject* key = nullptr;
};

// ---- The key ----------------------------------------------------------------------------------

TEST_F(Population, TheKeyTakesTheFirstDeadEndFartherThanHalfTheSize) {
    // Size 10 from the entrance (0, 9): (5, 9) lies exactly 5 away and does not qualify;
    // the doors never do; (3, 4) at 5.83 is the first that does, (9, 9) comes later.
    Grid(10, {{0, 9}, {5, 9}, {9, 0}, {2, 9}, {3, 4}, {9, 9}});
    // No items are owed, so whatever leaves the dead-end list below was taken by the key.
    gen->keyState = true;
    gen->itemCount = 0;
    gen->PlaceItem();
    ASSERT_EQ(Placed("ItemKey(Clone)"), (std::vector<Point>{{3, 4}}));
    // Only the chosen entry is removed and the rest keep their order. With its cell gone from the
    // list, no dead-end item can land on the key.
    EXPECT_EQ(gen->deadEnds, (std::vector<Point>{{0, 9}, {5, 9}, {9, 0}, {2, 9}, {9, 9}}));
    EXPECT_EQ(gen->startItemCount, 0) << "the key is no item";
}

TEST_F(Population, NoKeyWhenNoDeadEndIsFarEnoughOrTheSwitchIsOff) {
    struct Case {
        bool keyState;
        std::vector<Point> deadEnds;
    };
    // In the first case (1, 6) is about 3.16 from the entrance and (5, 9) exactly 5, while the
    // exit is far enough but is a door. In the second, (9, 9) is 9 away and would qualify, so only
    // the switch holds the key back.
    const Case cases[] = {{true, {{0, 9}, {5, 9}, {9, 0}, {1, 6}}}, {false, {{9, 9}, {5, 5}}}};
    for (const Case& c : cases) {
        Grid(10, c.deadEnds);
        gen->keyState = c.keyState;
        gen->itemCount = 0;
        gen->PlaceItem();
        EXPECT_TRUE(Placed("ItemKey(Clone)").empty());
        EXPECT_EQ(gen->deadEnds, c.deadEnds);
    }
}

TEST_F(Population, TheKeyKeepsItsTemplatesTurn) {
    // The template is turned before PlaceItem, since the copy takes its rotation when it is made.
    // Cell (8, 2) is about 10.6 from the entrance, so the key is sure to be placed.
    key->transform().SetEulerAngles({0, 0, 30});
    Grid(10, {{8, 2}});
    gen->keyState = true;
    gen->itemCount = 0;
    gen->PlaceItem();
    eng::GameObject* copy = scene().Find("ItemKey(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->transform().eulerAngles().z, 30, 1e-3f);
}

// ---- Items --------------------------------------------------------------------------------------

TEST_F(Population, ItemsFillDeadEndsButNeverTheDoors) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        eng::Random::Seed(seed);
        // The previous seed's pieces are destroyed and one frame is run to clear them, otherwise
        // its items would be counted again.
        for (eng::GameObject* o : scene().FindGameObjectsWithTag("MazePart")) engine().Destroy(o);
        Frames(1);
        Grid(10, {{0, 9}, {2, 2}, {9, 0}, {4, 7}, {6, 1}});
        gen->keyState = false;
        gen->itemCount = 2;
        gen->PlaceItem();
        std::vector<Point> items = Items();
        // Three dead ends lie off the doors and two items are owed, so the count runs out first
        // and no extra item is drawn.
        ASSERT_EQ(items.size(), 2u) << seed;
        for (Point p : items) {
            EXPECT_NE(p, gen->startPoint) << seed;
            EXPECT_NE(p, gen->endPoint) << seed;
        }
        EXPECT_EQ(items[0] == items[1], false) << "one item per dead end";
        EXPECT_EQ(gen->itemCount, 0);
        EXPECT_EQ(gen->startItemCount, 2);
    }
}

TEST_F(Population, UsedUpDeadEndsGetExactlyOneMoreItemOffTheDoorsAndTheKey) {
    // Without a key, keyPos stays (0, 0): that cell never takes the last item either.
    const std::vector<Point> visited = {{0, 0}, {0, 9}, {9, 0}, {4, 4}, {3, 3}};
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        eng::Random::Seed(seed);
        for (eng::GameObject* o : scene().FindGameObjectsWithTag("MazePart")) engine().Destroy(o);
        Frames(1);
        // Only (3, 3) is usable, as (9, 0) is the exit. Five are owed: one goes on the dead end,
        // one extra goes on a visited cell, and the other three are dropped, leaving itemCount at
        // 0.
        Grid(10, {{3, 3}, {9, 0}}, visited);
        gen->keyState = false;
        gen->itemCount = 5;
        gen->PlaceItem();
        std::vector<Point> items = Items();
        ASSERT_EQ(items.size(), 2u) << seed;
        EXPECT_EQ(gen->startItemCount, 2);
        EXPECT_EQ(gen->itemCount, 0);
        EXPECT_TRUE(gen->deadEnds.empty());
        int onDeadEnd = 0, extra = 0;
        for (Point p : items) {
            EXPECT_NE(p, (Point{0, 0})) << seed;
            EXPECT_NE(p, (Point{0, 9})) << seed;
            EXPECT_NE(p, (Point{9, 0})) << seed;
            onDeadEnd += p == Point{3, 3};
            // The extra item may fall on (4, 4) or again on (3, 3), which is still a visited cell.
            // So onDeadEnd can be 1 or 2, but both items must be on one of these two cells.
            extra += p == Point{4, 4} || p == Point{3, 3};
        }
        EXPECT_GE(onDeadEnd, 1) << seed;
        EXPECT_EQ(extra, 2) << seed;
    }
}

TEST_F(Population, TheLastItemAvoidsTheKeysCell) {
    // The key takes (6, 3), the only dead end; the extra item may go anywhere else but
    // the doors, (0, 0) included now that the key is not there.
    const std::vector<Point> visited = {{0, 9}, {9, 0}, {6, 3}, {0, 0}};
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        eng::Random::Seed(seed);
        for (eng::GameObject* o : scene().FindGameObjectsWithTag("MazePart")) engine().Destroy(o);
        Frames(1);
        // Cell (6, 3) is about 8.49 from the entrance, so the key takes it and no dead end is left
        // for items. Of the four visited cells only (0, 0) is then free, which makes the result
        // the same for each seed.
        Grid(10, {{6, 3}}, visited);
        gen->keyState = true;
        gen->itemCount = 3;
        gen->PlaceItem();
        ASSERT_EQ(Placed("ItemKey(Clone)"), (std::vector<Point>{{6, 3}}));
        EXPECT_EQ(Items(), (std::vector<Point>{{0, 0}})) << seed;
        EXPECT_EQ(gen->startItemCount, 1);
    }
}

TEST_F(Population, NoFreeCellForTheLastItemIsLoggedNotLoopedOn) {
    // The visited cells are the two doors and (0, 0), which the unset key position rules out.
    // Drawing until a free cell turns up would never end here.
    Grid(10, {}, {{0, 9}, {9, 0}, {0, 0}});
    gen->keyState = false;
    gen->itemCount = 1;
    gen->PlaceItem();
    EXPECT_TRUE(Items().empty());
    EXPECT_TRUE(eng::Log::Contains("no free cell"));
}

// ---- A whole level -----------------------------------------------------------------------------

class PopulatedLevel : public Population {
protected:
    void SetUp() override {
        Population::SetUp();
        flow = camera->AddComponent<MainControl>();
        flow->SetMode(FlowMode::Play);
        pc = camera->AddComponent<Control2D>();
        // Switched off at first, so that finding it enabled after a level shows the hand-over did
        // it.
        pc->SetEnabled(false);
        eng::GameObject* p = scene().CreateTemplate("playerTemplate");
        p->tag = "Player";
        testing_support::Rewire(*pc, [&](Control2DWiring& w) { w.playerTemplate = p; });
    }
    // The flow's level start, of a hand-made level so that it draws nothing before the maze.
    void StartThroughTheFlow(int size, int zombies, bool key, int marks) {
        // These settings must be in place before StartLevel, which starts the level from them.
        flow->handMade = true;
        flow->mazeSizeSet = size;
        flow->zombieCountSet = zombies;
        flow->keySet = key;
        flow->markCountSet = marks;
        flow->StartLevel();
    }
    MainControl* flow = nullptr;
    Control2D* pc = nullptr;
};

TEST_F(PopulatedLevel, OnASixBySixMazeEveryZombieStandsOnTheOneFarInteriorCell) {
    // Grid cell (4, 1) is the only interior cell more than 5 units from the entrance; after
    // the shift by 2.5 it is at (1.5, -1.5).
    eng::Random::Seed(3);
    // Cells (4, 2) and (3, 1) are exactly 5 from the entrance (0, 5) and fail the strict test; (4,
    // 1) is about 5.66 away. Zombies may share a cell, so seven fit on this one.
    gen->GenerateMaze(6, 7, false);
    ASSERT_TRUE(RunToFinish(1000));
    std::vector<Point> zombies = Placed("zombie(Clone)");
    ASSERT_EQ(zombies.size(), 7u);
    for (Point z : zombies) EXPECT_EQ(z, (Point{1.5f, -1.5f}));
    EXPECT_EQ(gen->zombies, 0);
}

TEST_F(PopulatedLevel, ATenByTenLevelIsHandedToThePlayer) {
    eng::Random::Seed(11);
    StartThroughTheFlow(10, 6, true, 3);
    ASSERT_TRUE(RunToFinish(2000));
    // The player at the entrance, the camera over it, the controller running the level.
    ASSERT_TRUE(pc->player);
    EXPECT_EQ(pc->player->name, "playerTemplate(Clone)");
    // The finished maze is centred by a shift of size / 2 - 0.5, here 4.5: the entrance (0, 9)
    // becomes (-4.5, 4.5) and the exit (9, 0) becomes (4.5, -4.5).
    EXPECT_EQ(pc->player->transform().position(), (eng::Vec3{-4.5f, 4.5f, 0}));
    eng::Vec3 cam = camera->transform().position();
    EXPECT_NEAR(cam.x, -4.5f, 0.1f);
    EXPECT_NEAR(cam.y, 4.5f, 0.1f);
    EXPECT_EQ(cam.z, -10);
    EXPECT_TRUE(pc->enabled());
    EXPECT_EQ(pc->mazeSize, 10);
    EXPECT_EQ(pc->exitPos, (Point{4.5f, -4.5f}));
    EXPECT_EQ(pc->ammoCount, 6);
    EXPECT_EQ(pc->markCount, 3);
    EXPECT_EQ(pc->zombieCount, 6);
    // Zombies on interior cell centres, far from the entrance.
    for (Point z : Placed("zombie(Clone)")) {
        // Interior cells run from 1 to 8, which the shift turns into -3.5 to 3.5.
        EXPECT_GE(z.x, -3.5f);
        EXPECT_LE(z.x, 3.5f);
        EXPECT_GE(z.y, -3.5f);
        EXPECT_LE(z.y, 3.5f);
        // A centre is a whole number less 4.5, so its fraction is a half. std::fmod keeps the
        // sign, giving -0.5 for -3.5, hence the outer fabs.
        EXPECT_EQ(std::fabs(std::fmod(z.x, 1.0f)), 0.5f);
        EXPECT_EQ(std::fabs(std::fmod(z.y, 1.0f)), 0.5f);
        EXPECT_GT(Point::Distance(z, {-4.5f, 4.5f}), 5.0f);
    }
    // The items and the key moved with the maze: on cell centres, inside it.
    std::vector<Point> items = Items();
    EXPECT_EQ(flow->itemsOnLevel, static_cast<int>(items.size()));
    EXPECT_EQ(gen->startItemCount, static_cast<int>(items.size()));
    // This rests on the seed: with fewer than four usable dead ends left after the key, the single
    // extra item could not bring the total to five.
    EXPECT_EQ(items.size(), 5u) << "half the size";
    for (Point p : items) {
        EXPECT_NE(p, (Point{-4.5f, 4.5f}));
        EXPECT_NE(p, (Point{4.5f, -4.5f}));
        EXPECT_LE(std::fabs(p.x), 4.5f);
    }
    std::vector<Point> keys = Placed("ItemKey(Clone)");
    // A maze may have no dead end far enough for the key even when one is asked for. The level
    // must then not require it, so both outcomes are accepted.
    if (!keys.empty()) {
        EXPECT_TRUE(pc->isKeyNeeded);
        EXPECT_GT(Point::Distance(keys[0], {-4.5f, 4.5f}), 5.0f);
    } else {
        EXPECT_FALSE(pc->isKeyNeeded);
    }
}

TEST_F(PopulatedLevel, WithoutAPlayerTemplateTheLevelStillFinishes) {
    // The template is taken out before the level starts, so the hand-over finds none: the maze
    // must still finish, with no player and a log entry.
    testing_support::Rewire(*pc, [](Control2DWiring& w) { w.playerTemplate.reset(); });
    StartThroughTheFlow(6, 0, false, 3);
    ASSERT_TRUE(RunToFinish(1000));
    EXPECT_FALSE(pc->player);
    EXPECT_TRUE(eng::Log::Contains("playerTemplate unset"));
}

}  // namespace
}  // namespace maze_test
