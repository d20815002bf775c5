// Zombie decisions on real wall colliders: ways on, sighting, keeping and losing the chase.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>

#include "ZombieTestSupport.h"

namespace zombie_test {
namespace {

using eng::Vec2;

constexpr Vec2 kRight{1, 0}, kLeft{-1, 0}, kUp{0, 1}, kDown{0, -1}, kNone{0, 0};

std::string Name(Vec2 d) {
    if (d == kRight) return "right";
    if (d == kLeft) return "left";
    if (d == kUp) return "up";
    if (d == kDown) return "down";
    return "none";
}

// ---------------------------------------------------------------------------------
// Wandering: which way a zombie goes on from where it stands.

struct WayCase {
    const char* name;
    std::vector<std::string> maze;
    Vec2 at;
    Vec2 moving;
    Vec2 expected;
    float expectedAngle;
};
void PrintTo(const WayCase& c, std::ostream* os) { *os << c.name; }

class EnemyWandering : public ZombieWorld, public ::testing::WithParamInterface<WayCase> {};

TEST_P(EnemyWandering, GoesTheOnlyWayLeftOpen) {
    const WayCase& c = GetParam();
    BuildMaze(c.maze);
    Enemy* e = MakeZombie(c.at, c.moving);
    e->angle = c.moving == kNone ? 37.0f : Enemy::AngleOf(c.moving, 0);
    // The same answer whatever the shared generator draws.
    for (int seed = 1; seed <= 8; ++seed) {
        eng::Random::Seed(seed);
        e->moveDir = c.moving;
        e->ChooseDirection();
        EXPECT_EQ(Name(e->moveDir), Name(c.expected)) << "seed " << seed;
        EXPECT_FLOAT_EQ(e->angle, c.expectedAngle);
        EXPECT_FALSE(e->chasing());
    }
    EXPECT_EQ(Voice(*e).playCount(), 0);  // no player, no growl
}

INSTANTIATE_TEST_SUITE_P(
    Corridors, EnemyWandering,
    ::testing::Values(
        // Walls 0.5 to the left and right, open ahead and behind: the reverse is dropped.
        WayCase{"VerticalCorridorUpGoesOnUp", {".", ".", ".", ".", "."}, {0, 2}, kUp, kUp, 0},
        WayCase{"VerticalCorridorDownGoesOnDown", {".", ".", ".", ".", "."}, {0, 2}, kDown, kDown, 180},
        WayCase{"HorizontalCorridorLeftGoesOnLeft", {"....."}, {2, 0}, kLeft, kLeft, 90},
        // Walls near on three sides: turning back is all that is left.
        WayCase{"DeadEndRightTurnsBack", {"...."}, {3, 0}, kRight, kLeft, 90},
        WayCase{"DeadEndUpTurnsBack", {".", ".", "."}, {0, 2}, kUp, kDown, 180},
        // Boxed in on all four sides: direction and angle stay as they were.
        WayCase{"BoxedInKeepsDirection", {"."}, {0, 0}, kRight, kRight, -90},
        WayCase{"BoxedInBeforeFirstDecisionKeepsAngle", {"."}, {0, 0}, kNone, kNone, 37}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZombieWorld, SidePassageMayBeTakenButNeverTheWayBack) {
    // A corridor going up with a side passage to the right at the zombie's cell.
    BuildMaze({".#", ".#", "..", ".#", ".#"});
    Enemy* e = MakeZombie({0, 2}, kUp);
    std::map<std::string, int> picks;
    for (int i = 0; i < 200; ++i) {
        e->moveDir = kUp;
        e->ChooseDirection();
        ++picks[Name(e->moveDir)];
        EXPECT_FLOAT_EQ(e->angle, Enemy::AngleOf(e->moveDir, 999));
    }
    EXPECT_EQ(picks.size(), 2u);
    EXPECT_GT(picks["up"], 60);
    EXPECT_GT(picks["right"], 60);
}

TEST_F(ZombieWorld, FirstDecisionInTheOpenPicksAnyOfFour) {
    BuildMaze({".....", ".....", ".....", ".....", "....."});
    Enemy* e = MakeZombie({2, 2}, kNone);
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        e->moveDir = kNone;
        e->ChooseDirection();
        seen.insert(Name(e->moveDir));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"right", "left", "up", "down"}));
}

// The far wall of a two-cell corridor is 1.4 from the left cell's centre. A wall blocks
// only when its hit point is nearer than 0.7.
struct WallDistanceCase {
    float gap;  // from the zombie's centre to the wall face ahead
    Vec2 expected;
};
void PrintTo(const WallDistanceCase& c, std::ostream* os) { *os << "gap " << c.gap; }

class EnemyWallDistance : public ZombieWorld, public ::testing::WithParamInterface<WallDistanceCase> {};

TEST_P(EnemyWallDistance, AWallBlocksOnlyWhenNearerThanSevenTenths) {
    BuildMaze({".."});
    const float face = 1.5f - scene::MazeTileGeometry::kWallHalf;
    Enemy* e = MakeZombie({face - GetParam().gap, 0}, kRight);
    e->ChooseDirection();
    EXPECT_EQ(Name(e->moveDir), Name(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Threshold, EnemyWallDistance,
                         ::testing::Values(WallDistanceCase{0.72f, kRight}, WallDistanceCase{0.68f, kLeft},
                                           WallDistanceCase{0.3f, kLeft}));

// ---------------------------------------------------------------------------------
// Sighting the player.

TEST_F(ZombieWorld, PlayerInSightToTheRightGrowlsOnceFacesRightAndChases) {
    BuildMaze({"......"});
    eng::GameObject* player = MakePlayer({2.5f, 0});
    Enemy* e = MakeZombie({0, 0}, kUp);
    e->ChooseDirection();
    EXPECT_EQ(e->player.get(), player);
    EXPECT_EQ(Name(e->moveDir), "right");
    EXPECT_FLOAT_EQ(e->angle, -90);
    EXPECT_EQ(Voice(*e).playCount(), 1);

    Frames(6);
    EXPECT_NEAR(Up(*e).x, 1.0f, 1e-3f);
    EXPECT_GT(Body(*e).velocity().x, 0.1f);
    // A decision while chasing keeps the player in sight and does not growl again.
    e->ChooseDirection();
    EXPECT_EQ(e->player.get(), player);
    EXPECT_EQ(Voice(*e).playCount(), 1);
}

struct SightCase {
    const char* name;
    std::vector<std::string> maze;
    Vec2 player;
    bool seen;
};
void PrintTo(const SightCase& c, std::ostream* os) { *os << c.name; }

class EnemySight : public ZombieWorld, public ::testing::WithParamInterface<SightCase> {};

TEST_P(EnemySight, SeesThePlayerOnlyAlongAnAxisWithinThreeUnits) {
    const SightCase& c = GetParam();
    BuildMaze(c.maze);
    MakePlayer(c.player);
    Enemy* e = MakeZombie({0, 0}, kRight);
    e->ChooseDirection();
    EXPECT_EQ(e->chasing(), c.seen);
    EXPECT_EQ(Voice(*e).playCount(), c.seen ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnemySight,
    ::testing::Values(SightCase{"Near", {"........"}, {1.0f, 0}, true},
                      // The box reaches 3.15 ahead; the player's edge is 0.3 before its centre.
                      SightCase{"AtTheEndOfTheProbe", {"........"}, {3.4f, 0}, true},
                      SightCase{"BeyondTheProbe", {"........"}, {3.6f, 0}, false},
                      SightCase{"BehindAWall", {"..#...."}, {2.5f, 0}, false},
                      SightCase{"UpACorridor", {".", ".", ".", "."}, {0, 2.0f}, true},
                      SightCase{"OffTheAxisInTheOpen", {"....", "....", "...."}, {1.5f, 1.5f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct ManyProbesCase {
    const char* name;
    std::vector<Vec2> offsets;  // colliders of one player object around the zombie
    Vec2 expected;
};
void PrintTo(const ManyProbesCase& c, std::ostream* os) { *os << c.name; }

class EnemySeveralProbes : public ZombieWorld, public ::testing::WithParamInterface<ManyProbesCase> {};

TEST_P(EnemySeveralProbes, GrowlOnceAndTheLastDirectionWins) {
    BuildMaze({".......", ".......", ".......", ".......", ".......", ".......", "......."});
    const Vec2 at{3, 3};
    eng::GameObject* player = scene().CreateObject("Player(Clone)");
    player->tag = "Player";
    player->layer = eng::Layers::NameToLayer("Player");
    player->transform().SetPosition({at, 0});
    for (Vec2 off : GetParam().offsets) player->AddComponent<eng::CircleCollider2D>(0.3f, off * 2.0f);
    Enemy* e = MakeZombie(at, kNone);
    e->ChooseDirection();
    EXPECT_EQ(e->player.get(), player);
    EXPECT_EQ(Name(e->moveDir), Name(GetParam().expected));
    EXPECT_EQ(Voice(*e).playCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemySeveralProbes,
                         ::testing::Values(ManyProbesCase{"RightAndUp", {kRight, kUp}, kUp},
                                           ManyProbesCase{"RightAndLeft", {kLeft, kRight}, kLeft},
                                           ManyProbesCase{"LeftAndDown", {kDown, kLeft}, kDown},
                                           ManyProbesCase{"AllFour", {kUp, kDown, kRight, kLeft}, kDown}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------
// Keeping and losing the chase.

TEST_F(ZombieWorld, ChaseLostBehindACornerAndWanderingGoesOnTheSameWay) {
    // A corridor to the right that turns up at its end.
    BuildMaze({"##.", "##.", "..."});
    eng::GameObject* player = MakePlayer({2, 0});
    Enemy* e = MakeZombie({0, 0}, kUp);
    e->ChooseDirection();
    ASSERT_EQ(e->player.get(), player);
    player->transform().SetPosition({2, 2, 0});  // round the corner
    Frames(2);
    e->ChooseDirection();
    EXPECT_FALSE(e->chasing());
    // Nothing else changes in that decision: it goes on the way it last saw the player.
    EXPECT_EQ(Name(e->moveDir), "right");
    EXPECT_FLOAT_EQ(e->angle, -90);
    EXPECT_EQ(Voice(*e).playCount(), 1);
}

struct KeepCase {
    const char* name;
    Vec2 playerMovesTo;
    bool kept;
};
void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }

class EnemyLineOfSight : public ZombieWorld, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(EnemyLineOfSight, KeptWhileTheRayAlongTheFacingReachesThePlayerFirst) {
    BuildMaze({".........", ".########"});
    eng::GameObject* player = MakePlayer({2, 1});
    Enemy* e = MakeZombie({0, 1}, kUp);
    e->ChooseDirection();
    ASSERT_TRUE(e->chasing());
    player->transform().SetPosition({GetParam().playerMovesTo, 0});
    Frames(2);
    e->ChooseDirection();
    EXPECT_EQ(e->chasing(), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemyLineOfSight,
                         ::testing::Values(KeepCase{"FurtherDownTheCorridor", {3.5f, 1}, true},
                                           // The ray is 4 units long.
                                           KeepCase{"OutOfRange", {5.2f, 1}, false},
                                           KeepCase{"IntoTheSideCellBelow", {0, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZombieWorld, APlayerMovedToTheDefaultLayerEndsTheChaseAndIsNotSeenAgain) {
    BuildMaze({"......"});
    eng::GameObject* player = MakePlayer({2, 0});
    Enemy* e = MakeZombie({0, 0}, kUp);
    e->ChooseDirection();
    ASSERT_TRUE(e->chasing());
    player->layer = eng::Layers::kDefault;  // what a dead player becomes
    Frames(2);
    e->ChooseDirection();
    EXPECT_FALSE(e->chasing());
    e->ChooseDirection();
    EXPECT_FALSE(e->chasing());
    EXPECT_EQ(Voice(*e).playCount(), 1);
}

TEST_F(ZombieWorld, OtherZombiesAreNeitherWallsNorPlayers) {
    BuildMaze({"......"});
    MakeZombie({1, 0}, kLeft);  // right in front, on the layer "Enemy"
    Enemy* e = MakeZombie({0, 0}, kRight);
    e->ChooseDirection();
    EXPECT_EQ(Name(e->moveDir), "right");
    EXPECT_FALSE(e->chasing());
}

}  // namespace
}  // namespace zombie_test
