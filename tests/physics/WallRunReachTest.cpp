// Merged wall runs are Box2D fixtures only near moving bodies: they must still be there in
// time for a fast body, a body put down beside a wall, and a wall group remade while a
// body rests against it; and far from every body there are none.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

namespace {

using physics_test::PhysicsTest;
using eng::Vec2;

// Two upright walls of ten cell pieces each, 40 units apart.
class WallRunReachTest : public PhysicsTest {
protected:
    static constexpr float kFar = 40, kHalfThick = 0.05f, kRadius = 0.3f;
    // How far into a wall a blocked ball may sink: Box2D's slop and skins.
    static constexpr float kSink = 0.02f;

    void SetUp() override {
        PhysicsTest::SetUp();
        for (float x : {0.0f, kFar})
            for (int i = 0; i < 10; ++i)
                Wall({x, i + 0.5f}, {2 * kHalfThick, 1.1f}, physics_test::kWalls,
                     "Wall" + std::to_string(static_cast<int>(x)) + "_" + std::to_string(i));
        Steps(1);
        ASSERT_EQ(physics_->mergedWallRunCount(), 2);
    }
    eng::Rigidbody2D* Mover(Vec2 at) {
        eng::Rigidbody2D* rb = Ball(at, kRadius);
        rb->SetDrag(0);
        rb->gameObject().GetComponent<eng::Collider2D>()->SetFriction(0);
        return rb;
    }
    // The ball's right side has not gone into the far wall beyond the slop.
    static float Limit() { return kFar - kHalfThick - kRadius + kSink; }
};

struct SpeedCase {
    const char* name;
    float speed;  // units/s: the player walks at 3, a bullet flies at 10
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class WallRunSpeed : public WallRunReachTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(WallRunSpeed, AMovingBodyIsStoppedByAWallItStartedFarFrom) {
    eng::Rigidbody2D* rb = Mover({5, 5});
    rb->SetVelocity({GetParam().speed, 0});
    bool sawNone = false;
    float furthest = 0;
    for (int step = 0; step < 1200 && rb->velocity().x > 0.01f; ++step) {
        Steps(1);
        furthest = std::max(furthest, rb->position().x);
        // Halfway across, no wall is within reach.
        if (rb->position().x > 15 && rb->position().x < 25) sawNone = sawNone || physics_->mergedWallRunFixtureCount() == 0;
    }
    EXPECT_TRUE(sawNone) << "walls far from every body were fixtures";
    EXPECT_GT(furthest, kFar - 2) << "the ball never reached the far wall";
    EXPECT_LE(furthest, Limit()) << "the ball went into or through the far wall";
    EXPECT_GE(physics_->mergedWallRunFixtureCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Speeds, WallRunSpeed,
                         testing::Values(SpeedCase{"Walk", 3}, SpeedCase{"Bullet", 10}, SpeedCase{"Fast", 60}),
                         [](const testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

TEST_F(WallRunReachTest, ABodyPutDownBesideAWallIsBlockedAtOnce) {
    eng::Rigidbody2D* rb = Mover({20, 5});
    Steps(2);
    EXPECT_EQ(physics_->mergedWallRunFixtureCount(), 0);
    // Moved by code to just short of the far wall and sent into it.
    rb->gameObject().transform().SetPosition({kFar - kHalfThick - kRadius - 0.05f, 5, 0});
    rb->SetVelocity({3, 0});
    float furthest = 0;
    for (int step = 0; step < 60; ++step) {
        Steps(1);
        furthest = std::max(furthest, rb->position().x);
    }
    EXPECT_LE(furthest, Limit());
}

TEST_F(WallRunReachTest, AWallGroupRemadeUnderAPressingBodyStillBlocksIt) {
    eng::Rigidbody2D* rb = Mover({kFar - 3, 5});
    for (int step = 0; step < 120; ++step) {
        rb->AddForce({20, 0});
        Steps(1);
    }
    ASSERT_LE(rb->position().x, Limit());
    ASSERT_GT(rb->position().x, kFar - 1);
    // A piece of the other wall goes: the group of upright walls is remade.
    scene().Find("Wall0_3")->SetActive(false);
    for (int step = 0; step < 120; ++step) {
        rb->AddForce({20, 0});
        Steps(1);
        ASSERT_LE(rb->position().x, Limit()) << "fell through after the remake, step " << step;
    }
    EXPECT_EQ(physics_->mergedWallRunCount(), 3);
}

TEST_F(WallRunReachTest, RunFixturesGoWithTheBodies) {
    eng::Rigidbody2D* near = Mover({1, 5});
    eng::Rigidbody2D* alsoNear = Mover({1, 7});
    Steps(1);
    const int both = physics_->mergedWallRunFixtureCount();
    EXPECT_EQ(both, 1) << "two bodies near one run share its fixture";
    scene().Destroy(&near->gameObject());
    Steps(2);
    EXPECT_EQ(physics_->mergedWallRunFixtureCount(), 1);
    alsoNear->SetBodyType(eng::RigidbodyType2D::Static);
    Steps(2);
    EXPECT_EQ(physics_->mergedWallRunFixtureCount(), 0) << "a static body reaches nothing";
    alsoNear->SetBodyType(eng::RigidbodyType2D::Dynamic);
    Steps(1);
    EXPECT_EQ(physics_->mergedWallRunFixtureCount(), 1);
    scene().Destroy(&alsoNear->gameObject());
    Steps(2);
    EXPECT_EQ(physics_->mergedWallRunFixtureCount(), 0);
}

}  // namespace
