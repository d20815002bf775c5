// Static colliders two levels below a moving object (the on-screen controls under the
// camera): queries and contacts follow the grandparent's moves.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "PhysicsTestSupport.h"

namespace {

using physics_test::PhysicsTest;
using eng::Vec2;

// Moves its object in Update, the way the camera follows the player.
class Follower : public eng::Behaviour {
    TW_COMPONENT(Follower)
public:
    Vec2 velocity;  // units per second
    void Update() override {
        eng::Vec3 p = transform().position();
        transform().SetPosition({p.x + velocity.x * eng::Time::deltaTime(), p.y + velocity.y * eng::Time::deltaTime(), p.z});
    }
};

struct NestedCase {
    const char* name;
    bool circle;      // a round collider (never merged) instead of a box (merged as a wall)
    bool trigger;
    bool turnParent;  // the middle object is turned, so the grandparent's move is turned too
};

void PrintTo(const NestedCase& c, std::ostream* os) { *os << c.name; }

class NestedStaticTest : public PhysicsTest, public testing::WithParamInterface<NestedCase> {
protected:
    // camera -> panel -> button; the button sits at (1, 0) below a camera at (0, 0).
    eng::Collider2D* Build(const NestedCase& c) {
        camera_ = scene().CreateObject("Camera");
        auto* panel = scene().CreateObject("Panel", &camera_->transform());
        panel->transform().SetLocalPosition({0.5f, 0, 0});
        if (c.turnParent) panel->transform().SetLocalEulerAngles({0, 0, 90});
        auto* button = scene().CreateObject("Button", &panel->transform());
        button->layer = physics_test::kWalls;
        button->transform().SetLocalPosition(c.turnParent ? eng::Vec3{0, -0.5f, 0} : eng::Vec3{0.5f, 0, 0});
        eng::Collider2D* col = c.circle ? static_cast<eng::Collider2D*>(button->AddComponent<eng::CircleCollider2D>(0.3f))
                                        : button->AddComponent<eng::BoxCollider2D>(Vec2{0.6f, 0.6f});
        col->SetIsTrigger(c.trigger);
        return col;
    }
    eng::GameObject* camera_ = nullptr;
};

TEST_P(NestedStaticTest, QueriesFindTheColliderWhereItsGrandparentTookIt) {
    const NestedCase c = GetParam();
    eng::Collider2D* col = Build(c);
    const std::uint32_t walls = 1u << physics_test::kWalls;
    Steps(1);
    ASSERT_EQ(eng::Physics2D::OverlapPoint({1, 0}, walls), col);

    // Moved by code between steps, and again over frames: no step is needed for queries.
    camera_->transform().SetPosition({10, 5, -10});
    EXPECT_EQ(eng::Physics2D::OverlapPoint({1, 0}, walls), nullptr);
    EXPECT_EQ(eng::Physics2D::OverlapPoint({11, 5}, walls), col);
    eng::RaycastHit2D hit = eng::Physics2D::Raycast({11, 8}, {0, -1}, 10, walls);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, col);
    EXPECT_NEAR(hit.point.y, 5.3f, 1e-3f);
    EXPECT_FALSE(eng::Physics2D::Raycast({1, 3}, {0, -1}, 10, walls));

    camera_->AddComponent<Follower>()->velocity = {0, 3};
    Steps(50);  // about a second: about three units up
    float y = camera_->transform().position().y;
    ASSERT_GT(y, 7.5f);
    EXPECT_EQ(eng::Physics2D::OverlapPoint({11, y}, walls), col);
    EXPECT_EQ(eng::Physics2D::OverlapPoint({11, 5}, walls), nullptr);
    hit = eng::Physics2D::BoxCast({11, y + 3}, {0.2f, 0.2f}, 0, {0, -1}, 10, walls);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, col);
    EXPECT_NEAR(hit.point.y, y + 0.3f, 1e-3f);
}

TEST_P(NestedStaticTest, BodiesMeetTheColliderAtItsNewPlaceOnly) {
    const NestedCase c = GetParam();
    Build(c);
    Steps(1);
    camera_->transform().SetPosition({10, 5, -10});
    Steps(1);
    // One ball rolls through the old place, one into the new place.
    eng::Rigidbody2D* old = Ball({-2, 0}, 0.2f, physics_test::kPlayer, "OldPlace");
    eng::Rigidbody2D* fresh = Ball({8, 5}, 0.2f, physics_test::kPlayer, "NewPlace");
    for (eng::Rigidbody2D* rb : {old, fresh}) {
        rb->SetDrag(0);
        rb->SetVelocity({3, 0});
    }
    Steps(100);  // two seconds: six units
    EXPECT_GT(old->position().x, 3) << "stopped by a collider that has left";
    if (c.trigger) EXPECT_GT(fresh->position().x, 13) << "a trigger blocks nothing";
    else EXPECT_LT(fresh->position().x, 11 - 0.3f - 0.2f + 0.02f) << "passed through the collider";
}

TEST_P(NestedStaticTest, AColliderThatKeepsMovingStillStopsBodiesAndLeavesNoTrace) {
    // Moved on many steps, as the controls ride on the camera: the collider ends up
    // moved whole rather than rebuilt, and must block (or not) exactly as before.
    const NestedCase c = GetParam();
    eng::Collider2D* col = Build(c);
    Steps(1);
    long builds = 0;
    for (int i = 1; i <= 20; ++i) {
        camera_->transform().SetPosition({0.5f * i, 0.25f * i, -10});
        Steps(1);
        if (i == 5) builds = physics_->colliderBuildCount();
    }
    EXPECT_EQ(physics_->colliderBuildCount(), builds) << "rebuilt on every move";
    const std::uint32_t walls = 1u << physics_test::kWalls;
    EXPECT_EQ(eng::Physics2D::OverlapPoint({11, 5}, walls), col);
    EXPECT_EQ(eng::Physics2D::OverlapPoint({1, 0}, walls), nullptr);
    eng::Rigidbody2D* ball = Ball({8, 5}, 0.2f, physics_test::kPlayer, "Ball");
    ball->SetDrag(0);
    ball->SetVelocity({3, 0});
    Steps(100);
    if (c.trigger) EXPECT_GT(ball->position().x, 13) << "a trigger blocks nothing";
    else EXPECT_LT(ball->position().x, 11 - 0.3f - 0.2f + 0.02f) << "passed through the collider";
    // Turned off and on again while riding: gone from queries, then back where it is.
    col->SetEnabled(false);
    EXPECT_EQ(eng::Physics2D::OverlapPoint({11, 5}, walls), nullptr);
    col->SetEnabled(true);
    camera_->transform().SetPosition({20, 0, -10});
    EXPECT_EQ(eng::Physics2D::OverlapPoint({21, 0}, walls), col);
    // Destroyed while riding: nothing is left behind at its last place.
    scene().Destroy(col);
    Steps(1);
    EXPECT_EQ(eng::Physics2D::OverlapPoint({21, 0}, walls), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, NestedStaticTest,
    testing::Values(NestedCase{"Box", false, false, false}, NestedCase{"BoxTurnedParent", false, false, true},
                    NestedCase{"Circle", true, false, false}, NestedCase{"TriggerBox", false, true, false}),
    [](const testing::TestParamInfo<NestedCase>& info) { return std::string(info.param.name); });

// Buttons on a layer that meets no layer follow their camera only when a query asks
// about their layer; a query about other layers, or a step, need not wait for them. Once
// the layer meets another again, the next step puts them in place for bodies.
TEST_F(PhysicsTest, ButtonsOnALayerThatMeetsNothingAreWhereTheirCameraTookThemWhenAskedFor) {
    const int quiet = physics_test::kControls;
    for (int layer = 0; layer < eng::Layers::kCount; ++layer) eng::Physics2D::IgnoreLayerCollision(quiet, layer);
    auto* camera = scene().CreateObject("Camera");
    auto* button = scene().CreateObject("Button", &camera->transform());
    button->layer = quiet;
    button->transform().SetLocalPosition({1, 0, 0});
    auto* col = button->AddComponent<eng::BoxCollider2D>(Vec2{0.6f, 0.6f});
    camera->AddComponent<Follower>()->velocity = {3, 0};
    const std::uint32_t mask = 1u << quiet, walls = 1u << physics_test::kWalls;
    for (int second = 0; second < 2; ++second) {
        Steps(50);
        EXPECT_FALSE(eng::Physics2D::Raycast({-5, 0}, {1, 0}, 30, walls)) << "a query about other layers";
        const float x = button->transform().position().x;
        EXPECT_EQ(eng::Physics2D::OverlapPoint({x, 0}, mask), col) << second;
        EXPECT_EQ(eng::Physics2D::OverlapPoint({x - 1, 0}, mask), nullptr) << second;
        eng::RaycastHit2D hit = eng::Physics2D::Raycast({x, 3}, {0, -1}, 10, mask);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit.point.y, 0.3f, 1e-3f);
    }
    camera->GetComponent<Follower>()->SetEnabled(false);
    Steps(1);
    camera->transform().SetPosition({20, 0, 0});
    Steps(1);  // moved, and no query asked
    eng::Physics2D::IgnoreLayerCollision(quiet, physics_test::kPlayer, false);
    eng::Rigidbody2D* ball = Ball({18, 0}, 0.2f, physics_test::kPlayer);
    ball->SetDrag(0);
    ball->SetVelocity({3, 0});
    Steps(100);
    EXPECT_LT(ball->position().x, 21 - 0.3f - 0.2f + 0.02f) << "stopped by the button at its new place";
}

}  // namespace
