// Queries: closest-hit rays with masks, point probes, box casts, triggers in queries,
// and shapes other than boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "PhysicsTestSupport.h"

namespace {

using physics_test::kControls;
using physics_test::kEnemy;
using physics_test::kPlayer;
using physics_test::kWalls;
using physics_test::PhysicsTest;
using eng::Physics2D;
using eng::Vec2;

// Turns a layer number into its mask bit, so masks combine with |. The layer must be 0 to 31, and
// the unsigned 1 keeps a shift by 31 well defined.
constexpr std::uint32_t Bit(int layer) { return 1u << layer; }

// A corridor along +x from the origin: an enemy at 1.5, a wall at 3, another wall at 5.
class RayTest : public PhysicsTest {
protected:
    // The base SetUp must run first, because Wall needs the scene and the physics system it
    // prepares. Half of each width comes off the centre to give the face a ray meets: 1.5 - 0.2 =
    // 1.3 for the enemy, 2.95 and 4.95 for the walls.
    void SetUp() override {
        PhysicsTest::SetUp();
        enemy = Wall({1.5f, 0}, {0.4f, 0.4f}, kEnemy, "Zombie");
        near = Wall({3, 0}, {0.1f, 1}, kWalls, "NearWall");
        far = Wall({5, 0}, {0.1f, 1}, kWalls, "FarWall");
    }
    eng::GameObject *enemy, *near, *far;
};

TEST_F(RayTest, RayStopsAtTheFirstColliderItsMaskAccepts) {
    struct Case {
        std::uint32_t mask;
        float length;
        const char* expect;  // nullptr: no hit
        float distance;
    };
    // The distances are near faces, not centres. The last row accepts both layers, yet its length
    // of 1.2 ends before the enemy's face at 1.3.
    const Case cases[] = {
        {Physics2D::kAllLayers, 10, "Zombie", 1.3f},
        {Bit(kWalls), 10, "NearWall", 2.95f},
        {Bit(kWalls) | Bit(kPlayer), 10, "NearWall", 2.95f},
        {Bit(kWalls), 2.9f, nullptr, 0},         // too short to reach the wall
        {Bit(kPlayer), 10, nullptr, 0},          // nothing on that layer
        {Bit(kEnemy) | Bit(kWalls), 1.2f, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mask) + " length " + std::to_string(c.length));
        eng::RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, c.length, c.mask);
        // A miss has no collider to look at, so the case ends here, before the checks that follow
        // the pointer.
        if (!c.expect) {
            EXPECT_FALSE(hit);
            continue;
        }
        // ASSERT leaves the test on a miss, which keeps the next line from dereferencing a null
        // collider.
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider->gameObject().name, c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // The ray starts at the origin and runs along +x, so the hit's x equals the distance. The
        // fraction is the share of the cast length: 1.3 / 10 = 0.13 for the first case.
        EXPECT_NEAR(hit.point.x, c.distance, 1e-4f);
        EXPECT_NEAR(hit.fraction, c.distance / c.length, 1e-4f);
        EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    }
}

TEST_F(RayTest, DirectionLengthDoesNotScaleTheRayAndLayerChangesApplyAtOnce) {
    // If the direction's length counted, this ray would end at 0.001 * 10 = 0.01. Meeting the wall
    // at 2.95 shows that only the direction is used and that the length is in world units.
    eng::RaycastHit2D hit = Physics2D::Raycast({0, 0}, {0.001f, 0}, 10, Bit(kWalls));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 2.95f, 1e-4f);
    near->layer = eng::Layers::kIgnoreRaycast;  // bullets pass what sits on "Ignore Raycast"
    // The enemy's bit is cleared as well, or the zombie at 1.3 would answer before either wall. No
    // step runs after the layer change, so the query itself has to see the new layer.
    hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, ~Bit(eng::Layers::kIgnoreRaycast) & ~Bit(kEnemy));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name, "FarWall");
}

TEST_F(RayTest, ARayStartingInsideAColliderHitsItAtDistanceZero) {
    // The near wall spans x from 2.95 to 3.05, so 3.02 lies inside it.
    eng::RaycastHit2D hit = Physics2D::Raycast({3.02f, 0}, {1, 0}, 0.05f, Physics2D::kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name, "NearWall");
    EXPECT_FLOAT_EQ(hit.distance, 0);
    // This setting is shared by all queries, and the fixture's TearDown resets it so that later
    // tests start from the default. With it off, the ray leaves the near wall unreported and goes
    // on to the far one.
    Physics2D::SetQueriesStartInColliders(false);
    hit = Physics2D::Raycast({3.02f, 0}, {1, 0}, 3, Physics2D::kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name, "FarWall");
}

TEST_F(PhysicsTest, PointProbeFindsTheControlUnderThePointAndNothingElsewhere) {
    auto* pad = scene().CreateObject("control");
    pad->transform().SetPosition({6, -3, 0});
    const char* names[] = {"ButtonUp", "ButtonDown", "ButtonLeft", "ButtonRight"};
    const Vec2 at[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    // Passing the pad as parent makes Wall set local positions, so ButtonUp at (0, 1) ends up at
    // (6, -2) in the world. Each button reaches 0.45 from its centre, which leaves gaps between
    // them.
    for (int i = 0; i < 4; ++i) Wall(at[i], {0.9f, 0.9f}, kControls, names[i], &pad->transform());
    Wall({6, -3}, {20, 20}, kWalls, "Floor");  // a big collider under everything, on another layer

    struct Case {
        Vec2 point;
        const char* expect;
    };
    // The point at 7.44 is just inside ButtonRight, whose edge is at 7 + 0.45 = 7.45. The points
    // (6, -3) and (7, -2) fall in the gaps between buttons but lie on the floor, so only the mask
    // makes them misses.
    const Case cases[] = {{{6, -2}, "ButtonUp"},    {{6.3f, -4.3f}, "ButtonDown"}, {{5, -3}, "ButtonLeft"},
                          {{7.44f, -3}, "ButtonRight"}, {{6, -3}, nullptr},         {{7, -2}, nullptr},
                          {{-6, 3}, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expect ? c.expect : "none");
        // Both forms of the probe: zero direction, and zero length.
        eng::RaycastHit2D byDirection = Physics2D::Raycast(c.point, {0, 0}, 100, Bit(kControls));
        eng::RaycastHit2D byLength = Physics2D::Raycast(c.point, {1, 0}, 0, Bit(kControls));
        eng::Collider2D* overlap = Physics2D::OverlapPoint(c.point, Bit(kControls));
        if (!c.expect) {
            EXPECT_FALSE(byDirection);
            EXPECT_FALSE(byLength);
            EXPECT_EQ(overlap, nullptr);
            continue;
        }
        ASSERT_TRUE(byDirection);
        EXPECT_EQ(byDirection.collider->gameObject().name, c.expect);
        ASSERT_TRUE(byLength);
        // The name was checked once above, so comparing pointers is enough to show that all three
        // probes chose the same collider.
        EXPECT_EQ(byLength.collider, byDirection.collider);
        EXPECT_EQ(overlap, byDirection.collider);
        EXPECT_EQ(byDirection.point, c.point);
    }
    // With the default layers the floor answers where no button is.
    eng::RaycastHit2D floor = Physics2D::Raycast({6, -3}, {0, 0});
    ASSERT_TRUE(floor);
    EXPECT_EQ(floor.collider->gameObject().name, "Floor");
}

TEST_F(PhysicsTest, OverlappingCollidersAnswerNearestToTheCameraThenNewest) {
    auto* panel = Wall({0, 0}, {4, 4}, 0, "Panel");
    auto* button = Wall({0, 0}, {1, 1}, 0, "Button");
    // Both boxes are at z 0 and cover the origin, so the one made later wins the tie.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->gameObject().name, "Button");
    button->transform().SetPosition({0, 0, 1});  // behind the panel
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->gameObject().name, "Panel");
    // Deactivating the object takes its collider out of queries at once, without a physics step in
    // between.
    panel->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->gameObject().name, "Button");
}

TEST_F(PhysicsTest, BoxCastFindsAWallTwoUnitsAwayButNotOneFourUnitsAway) {
    const std::uint32_t mask = Bit(kWalls) | Bit(kPlayer);
    struct Case {
        Vec2 dir;
        float wallAt;
        bool expectHit;
    };
    // The box's front face starts 0.15 ahead of its centre, so a cast of 3 reaches 3.15. A wall at
    // 3.1 has its near side at 3.05 and is hit; one at 3.3 has it at 3.25 and is missed.
    const Case cases[] = {{{1, 0}, 2, true}, {{-1, 0}, 2, true}, {{0, 1}, 2, true}, {{0, -1}, 2, true},
                          {{1, 0}, 4, false}, {{0, -1}, 4, false}, {{1, 0}, 3.1f, true}, {{1, 0}, 3.3f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dir.x) + "," + std::to_string(c.dir.y) + " at " + std::to_string(c.wallAt));
        Vec2 centre = c.dir * c.wallAt;
        // The thin side is laid along the cast, so the near side is 0.05 before the wall's centre
        // in every direction.
        Vec2 size = c.dir.x != 0 ? Vec2{0.1f, 1} : Vec2{1, 0.1f};
        auto* wall = Wall(centre, size);
        eng::RaycastHit2D hit = Physics2D::BoxCast({0, 0}, {0.3f, 0.3f}, 0, c.dir, 3, mask);
        EXPECT_EQ(static_cast<bool>(hit), c.expectHit);
        if (hit) {
            EXPECT_EQ(hit.collider, wall->GetComponent<eng::Collider2D>());
            // The box's front face (0.15 ahead of its centre) meets the wall's near side.
            float travel = c.wallAt - 0.05f - 0.15f;
            EXPECT_NEAR(hit.distance, travel, 2e-3f);
            // The contact may lie anywhere across the touching faces, so its distance from the
            // origin gets a loose tolerance. The next check pins it along the cast, to the wall's
            // near side.
            EXPECT_NEAR(Vec2::Distance(hit.point, {0, 0}), c.wallAt - 0.05f, 0.2f);
            EXPECT_NEAR(Vec2::Dot(hit.point - centre, c.dir), -0.05f, 2e-3f);
            EXPECT_NEAR(Vec2::Dot(hit.normal, c.dir), -1, 1e-3f);
            // The centroid is the box's centre at the moment of contact, so along the cast it has
            // moved by exactly the travel.
            EXPECT_NEAR(Vec2::Dot(hit.centroid, c.dir), travel, 2e-3f);
        }
        // Without this the wall at 2 would stay in place and block the later casts along the same
        // direction.
        wall->SetActive(false);
    }
}

TEST_F(PhysicsTest, BoxCastStartingInsideHitsAtZeroAndIgnoresOtherLayers) {
    // The wall spans x from 0.05 to 0.15 and the box from -0.15 to 0.15, so they overlap before
    // the cast moves.
    auto* wall = Wall({0.1f, 0}, {0.1f, 1});
    Wall({1, 0}, {0.1f, 1}, kEnemy, "EnemyWall");
    eng::RaycastHit2D hit = Physics2D::BoxCast({0, 0}, {0.3f, 0.3f}, 0, {1, 0}, 3, Bit(kWalls));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, wall->GetComponent<eng::Collider2D>());
    EXPECT_FLOAT_EQ(hit.distance, 0);
    wall->SetActive(false);
    // The enemy wall is still ahead at x = 0.95, well within the cast, but its layer is not in the
    // mask.
    EXPECT_FALSE(Physics2D::BoxCast({0, 0}, {0.3f, 0.3f}, 0, {1, 0}, 3, Bit(kWalls)));
    // A turned box reaches further: its corner leads.
    Wall({1.5f, 0}, {0.1f, 1});
    hit = Physics2D::BoxCast({0, 0}, {0.3f, 0.3f}, 45, {1, 0}, 3, Bit(kWalls));
    ASSERT_TRUE(hit);
    // At 45 degrees the half diagonal leads instead of the half side: 0.15 * 1.414 = 0.212, so the
    // travel is about 1.45 - 0.212 = 1.238.
    EXPECT_NEAR(hit.distance, 1.45f - 0.15f * std::sqrt(2.0f), 2e-3f);
}

TEST_F(PhysicsTest, BoxCastAndRayMeetCirclesTheZombiesAndThePlayerAreMadeOf) {
    eng::Rigidbody2D* player = Ball({2.5f, 0}, 0.3f, kPlayer, "Player");
    // The distances below rely on the body still being at x = 2.5 after this step; no velocity was
    // given to it.
    Steps(1);
    const std::uint32_t mask = Bit(kWalls) | Bit(kPlayer);
    eng::RaycastHit2D box = Physics2D::BoxCast({0, 0}, {0.3f, 0.3f}, 0, {1, 0}, 3, mask);
    ASSERT_TRUE(box);
    EXPECT_EQ(box.rigidbody(), player);
    // The circle's near point is at 2.5 - 0.3 = 2.2, and the box's front face starts at 0.15,
    // which leaves 2.05 to travel.
    EXPECT_NEAR(box.distance, 2.5f - 0.3f - 0.15f, 2e-3f);
    EXPECT_NEAR(box.point.x, 2.2f, 2e-3f);
    eng::RaycastHit2D ray = Physics2D::Raycast({0, 0}, {1, 0}, 4, mask);
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray.transform(), &player->transform());
    EXPECT_NEAR(ray.distance, 2.2f, 1e-4f);
}

TEST_F(PhysicsTest, TriggersAreFoundByQueries) {
    auto* item = Wall({2, 0}, {0.5f, 0.5f}, 0, "ItemGold(Clone)");
    item->GetComponent<eng::BoxCollider2D>()->SetIsTrigger(true);
    // No mask is passed here, so the item's layer 0 has to be among the default ones.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 5).collider->gameObject().name, "ItemGold(Clone)");
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0})->gameObject().name, "ItemGold(Clone)");
    EXPECT_TRUE(Physics2D::BoxCast({0, 0}, {0.3f, 0.3f}, 0, {1, 0}, 3));
    // A disabled collider is gone from every query.
    item->GetComponent<eng::BoxCollider2D>()->SetEnabled(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 5));
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), nullptr);
    EXPECT_FALSE(Physics2D::BoxCast({0, 0}, {0.3f, 0.3f}, 0, {1, 0}, 3));
}

TEST_F(PhysicsTest, EdgesBlockRaysAndBoxCastsButContainNoPoint) {
    auto* o = scene().CreateObject("Edge");
    // The points form an open chain of two segments. Only the first, at x = 1, crosses the line y
    // = 0 that the queries below run along.
    o->AddComponent<eng::EdgeCollider2D>(std::vector<Vec2>{{1, -1}, {1, 1}, {2, 2}});
    eng::RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 5);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 1, 1e-4f);
    EXPECT_NEAR(Physics2D::Raycast({3, 0}, {-1, 0}, 5).distance, 2, 1e-4f);  // both sides
    EXPECT_NEAR(Physics2D::BoxCast({0, 0}, {0.3f, 0.3f}, 0, {1, 0}, 3).distance, 0.85f, 2e-3f);
    // The point lies exactly on the segment, but a chain has no area that could contain it.
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), nullptr);
}

TEST_F(PhysicsTest, ScaledAndTurnedObjectsScaleAndTurnTheirShapes) {
    auto* o = Wall({0, 0}, {1, 0.1f});
    o->transform().SetLocalScale({3, 1, 1});
    o->transform().SetEulerAngles({0, 0, 90});
    // Scaling makes the box 3 by 0.1 and the turn stands it upright, so it spans y from -1.5 to
    // 1.5. Unscaled it would end at 0.5, and unturned it would cover (1.4, 0) instead.
    EXPECT_NE(Physics2D::OverlapPoint({0, 1.4f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({1.4f, 0}), nullptr);
    auto* poly = scene().CreateObject("Tri");
    poly->transform().SetPosition({10, 0, 0});
    // The corners land at (10, 0), (8, 0) and (10, 2). The negative x scale also reverses the
    // order in which they run round the triangle, and the shape must still contain its points.
    poly->transform().SetLocalScale({-2, 2, 1});  // a mirror keeps the shape solid
    poly->AddComponent<eng::PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}});
    EXPECT_NE(Physics2D::OverlapPoint({9.5f, 0.5f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({10.5f, 0.5f}), nullptr);
    eng::ShapeBounds2D b = poly->GetComponent<eng::Collider2D>()->bounds();
    EXPECT_NEAR(b.min.x, 8, 1e-5f);
    EXPECT_NEAR(b.max.y, 2, 1e-5f);
}

TEST_F(PhysicsTest, QueriesWithoutAPhysicsSystemFindNothing) {
    // This wall covers the origin, so each query below would find it if it were still answered by
    // the fixture's engine.
    Wall({0, 0}, {1, 1});
    eng::Engine other;  // the running engine is now one without physics
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_FALSE(Physics2D::BoxCast({0, 0}, {1, 1}, 0, {1, 0}, 1));
}

// A cast over many shapes skips those it cannot reach before its nearest hit so far; it
// must answer exactly as the rule "nearest first, equal ones to the first made" applied to
// each shape cast alone. Each wall sits on a layer of its own, so a cast can see just one.
TEST_F(PhysicsTest, BoxCastOverManyShapesAnswersAsEachShapeCastAlone) {
    // The fixed seed repeats the same layout and casts on each run, so a failing cast number can
    // be looked up again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> at(-3, 3), side(0.05f, 1.2f), turn(0, 90);
    // Each wall takes the layer of its loop index, so this count must not exceed the 32 bits of a
    // mask.
    const int walls = 24;
    std::vector<eng::Collider2D*> made;
    for (int layer = 0; layer < walls; ++layer) {
        // Every other one lies on the 1-unit grid, as maze walls do, so casts meet ties.
        const bool grid = layer % 2 == 0;
        // Braces evaluate their items from left to right, so x is drawn before y and the random
        // sequence stays well defined.
        Vec2 centre = grid ? Vec2{std::round(at(rng)), std::round(at(rng)) + 0.5f} : Vec2{at(rng), at(rng)};
        Vec2 size = grid ? Vec2{1, 0.1f} : Vec2{side(rng), side(rng)};
        made.push_back(Wall(centre, size, layer, "Wall" + std::to_string(layer))->GetComponent<eng::Collider2D>());
    }
    made[3]->gameObject().transform().SetLocalEulerAngles({0, 0, 30});  // one turned wall
    Steps(1);
    const Vec2 directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-2, 1}};
    int hits = 0;
    for (int cast = 0; cast < 300; ++cast) {
        const Vec2 from{at(rng), at(rng)};
        const Vec2 dir = directions[cast % 6];
        // Every third cast is turned, and every fifth has no length and so only tests overlap at
        // the start.
        const float angle = cast % 3 == 0 ? turn(rng) : 0;
        const float length = cast % 5 == 0 ? 0 : 4;
        SCOPED_TRACE("cast " + std::to_string(cast));
        eng::RaycastHit2D best;
        for (int layer = 0; layer < walls; ++layer) {
            eng::RaycastHit2D alone = Physics2D::BoxCast(from, {0.3f, 0.3f}, angle, dir, length, Bit(layer));
            // Layers are visited in the order the walls were made, and a later hit must be nearer
            // by more than 1e-7 to replace the best. Fractions 0.5 and 0.49999995 count as a tie,
            // and the first wall stays.
            if (alone && (!best || alone.fraction < best.fraction - 1e-7f)) best = alone;
        }
        eng::RaycastHit2D all = Physics2D::BoxCast(from, {0.3f, 0.3f}, angle, dir, length, Physics2D::kAllLayers);
        ASSERT_EQ(static_cast<bool>(all), static_cast<bool>(best));
        if (!best) continue;
        ++hits;
        EXPECT_EQ(all.collider, best.collider);
        // The comparison is exact on purpose: skipping shapes may save work but must not change
        // the result of the winning one.
        EXPECT_EQ(all.fraction, best.fraction);
        EXPECT_EQ(all.point, best.point);
        EXPECT_EQ(all.normal, best.normal);
    }
    // Casts that miss skip the detailed checks, so this keeps the test from passing on a layout
    // where hardly anything is hit.
    EXPECT_GT(hits, 100) << "the layout should put walls in the way of most casts";
}

}  // namespace
