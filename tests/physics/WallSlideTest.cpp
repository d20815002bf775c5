// A round body slides along walls built cell by cell, as the maze tiles build them,
// without catching on the seams between the cells.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Behaviour.h"
#include "PhysicsTestSupport.h"

namespace {

using physics_test::PhysicsTest;
using eng::Vec2;

class ConstantPush : public eng::Behaviour {
    TW_COMPONENT(ConstantPush)
public:
    Vec2 force;
    void FixedUpdate() override { gameObject().GetComponent<eng::Rigidbody2D>()->AddForce(force); }
};

struct SlideCase {
    const char* name;
    bool vertical;      // a wall running along y instead of x
    float length;       // wall piece length: 1 meets the next, 1.1 overlaps it
    float jitter;       // units: how far pieces stray across the wall line
    float press;        // force into the wall, as a share of the force along it
};

void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }

class WallSlideTest : public PhysicsTest, public testing::WithParamInterface<SlideCase> {};

TEST_P(WallSlideTest, RoundBodySlidesAlongPerCellWallsAtFullSpeed) {
    const SlideCase c = GetParam();
    // A row of 40 unit cells, each with its own 0.1-thick wall on its lower side, under a
    // parent shifted the way the maze is centred on the origin.
    auto* maze = scene().CreateObject("mazeParent");
    const int cells = 40;
    for (int i = 0; i < cells; ++i) {
        // Alternating small offsets across the line, the worst case for seams.
        float stray = (i % 2 ? 1.0f : -1.0f) * c.jitter * ((i * 7) % 5) / 4.0f;
        Vec2 along{static_cast<float>(i), -0.5f + stray};
        Vec2 centre = c.vertical ? Vec2{-along.y, along.x} : along;
        Vec2 size = c.vertical ? Vec2{0.1f, c.length} : Vec2{c.length, 0.1f};
        Wall(centre, size, physics_test::kWalls, "Tile", &maze->transform());
    }
    maze->transform().SetPosition({-19.5f, -19.5f, 0});

    // The player: radius 0.3, resting on the wall line, pushed along it and into it.
    Vec2 start{-19.5f + 1, -19.5f - 0.5f + 0.05f + 0.3f};
    Vec2 alongDir{1, 0}, into{0, -1};
    if (c.vertical) {
        start = {-19.5f + 0.5f - 0.05f - 0.3f, -19.5f + 1};
        alongDir = {0, 1};
        into = {1, 0};
    }
    eng::Rigidbody2D* rb = Ball(start, 0.3f);
    rb->gameObject().GetComponent<eng::Collider2D>()->SetFriction(0);
    rb->SetDrag(5);
    const float force = 25;  // settles at 25 / (1 * 5) = 5 units/s
    rb->gameObject().AddComponent<ConstantPush>()->force = alongDir * force + into * (force * c.press);

    float slowest = 1e9f, fastestAcross = 0;
    for (int step = 0; step < 300; ++step) {
        Steps(1);
        if (step < 60) continue;  // up to speed after about a second
        float along = Vec2::Dot(rb->velocity(), alongDir);
        if (Vec2::Dot(rb->position() - start, alongDir) > cells - 4) break;  // near the end of the row
        slowest = std::min(slowest, along);
        fastestAcross = std::max(fastestAcross, std::fabs(Vec2::Dot(rb->velocity(), into)));
    }
    EXPECT_GT(slowest, 5 * 0.99f) << "the body caught on a seam";
    EXPECT_LT(fastestAcross, 0.05f) << "the body bumped off a seam";
    EXPECT_GT(Vec2::Dot(rb->position() - start, alongDir), 20);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, WallSlideTest,
    testing::Values(SlideCase{"FlushPieces", false, 1.0f, 0, 1}, SlideCase{"OverlappingPieces", false, 1.1f, 0, 1},
                    SlideCase{"StrayOverlapping", false, 1.1f, 1e-4f, 1.2f},
                    SlideCase{"StrayFlushHardPress", false, 1.0f, 1e-3f, 3},
                    SlideCase{"VerticalStray", true, 1.1f, 1e-4f, 1.2f}),
    [](const testing::TestParamInfo<SlideCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, MergedWallsStayPerCellForQueries) {
    auto* maze = scene().CreateObject("mazeParent");
    for (int i = 0; i < 10; ++i) Wall({static_cast<float>(i), 0}, {1.1f, 0.1f}, physics_test::kWalls, "Tile" + std::to_string(i), &maze->transform());
    Wall({3, 2}, {0.1f, 1.1f}, physics_test::kWalls, "Upright", &maze->transform());
    Steps(1);
    EXPECT_EQ(physics_->mergedWallRunCount(), 2);
    // A bullet's ray still names the cell it struck.
    eng::RaycastHit2D hit = eng::Physics2D::Raycast({6.2f, 1}, {0, -1}, 2);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name, "Tile6");
    // Taking one piece out opens a real gap in the run.
    scene().Find("Tile6")->SetActive(false);
    Steps(1);
    EXPECT_EQ(physics_->mergedWallRunCount(), 3);
    eng::Rigidbody2D* rb = Ball({6, 1}, 0.2f);
    rb->SetVelocity({0, -3});
    rb->SetDrag(0);
    Steps(50);
    EXPECT_LT(rb->position().y, -0.5f) << "fell through the gap";
    // Turned out of line, a piece no longer merges.
    scene().Find("Upright")->transform().SetEulerAngles({0, 0, 30});
    Steps(1);
    EXPECT_EQ(physics_->mergedWallRunCount(), 2);
}

}  // namespace
