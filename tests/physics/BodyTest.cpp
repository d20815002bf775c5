// Bodies: forces against damping, transforms in step both ways, move-rotation, the
// kinematic switch, sleep, mass, copies and the scene dump.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/physics/PolygonCollider2D.h"
#include "PhysicsTestSupport.h"

namespace {

using physics_test::PhysicsTest;
using eng::Vec2;

// Pushes its body with a constant force in every physics step, as the player controller does.
class Pusher : public eng::Behaviour {
    TW_COMPONENT(Pusher)
public:
    Vec2 force;
    // An absolute angle in degrees, passed to the body while turn is set.
    float turnTo = 0;
    bool turn = false;
    void FixedUpdate() override {
        // The object must carry a Rigidbody2D, as the pointer is used unchecked.
        auto* rb = gameObject().GetComponent<eng::Rigidbody2D>();
        // A force lasts for one step, so it has to be added again in each step to act as a
        // constant push.
        rb->AddForce(force);
        if (turn) rb->MoveRotation(turnTo);
    }
};

struct DampingCase {
    float mass, drag, force;
};

// GoogleTest finds this function by argument-dependent lookup and prints it for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const DampingCase& c, std::ostream* os) {
    *os << "mass " << c.mass << " drag " << c.drag << " force " << c.force;
}

class DampingTest : public PhysicsTest, public testing::WithParamInterface<DampingCase> {};

TEST_P(DampingTest, ConstantForceSettlesAtTheSpeedDampingImplies) {
    const DampingCase c = GetParam();
    eng::Rigidbody2D* rb = Ball({0, 0}, 0.3f);
    rb->SetMass(c.mass);
    rb->SetDrag(c.drag);
    rb->gameObject().AddComponent<Pusher>()->force = {c.force, 0};

    // Box2D integrates v += h F / m, then damps v *= 1 / (1 + h c).
    const float h = eng::Time::kFixedStep;
    float expected = 0;
    Steps(1);
    // For mass 1, drag 5, force 10 and a step of 0.02 s this gives (0 + 0.2) / 1.1, about 0.182
    // after the first step.
    expected = (expected + h * c.force / c.mass) / (1 + h * c.drag);
    EXPECT_NEAR(rb->velocity().x, expected, 1e-5f);
    // The loop starts at 1 because the first step is already counted, so expected and the body
    // both stand at 40 steps.
    for (int i = 1; i < 40; ++i) expected = (expected + h * c.force / c.mass) / (1 + h * c.drag);
    Steps(39);
    EXPECT_NEAR(rb->velocity().x, expected, 1e-4f);

    Steps(600);
    // At the settled speed a step changes nothing: v (1 + h c) = v + h F / m, so v = F / (m c) and
    // the step length drops out. Mass 1, drag 5 and force 10 settle at 2; mass 80, drag 8 and
    // force 2000 at 3.125.
    float terminal = c.force / (c.mass * c.drag);
    EXPECT_NEAR(rb->velocity().x, terminal, terminal * 1e-3f);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-6f);
    // The object moved with its body.
    EXPECT_NEAR(rb->transform().position().x, rb->position().x, 1e-6f);
    // The factor 0.9 leaves room for the time spent speeding up. In the slowest case, drag 1, that
    // costs about one second of travel: roughly 11.8 seconds' worth over the 640 steps, against
    // the 10.8 asked for here.
    EXPECT_GT(rb->transform().position().x, terminal * 600 * h * 0.9f);
}

INSTANTIATE_TEST_SUITE_P(Bodies, DampingTest,
                         testing::Values(DampingCase{1, 5, 10}, DampingCase{2, 1, 3}, DampingCase{0.5f, 10, 4},
                                         DampingCase{80, 8, 2000}));

TEST_F(PhysicsTest, ForceLastsOneStepAndNoGravityPullsTheBody) {
    eng::Rigidbody2D* rb = Ball({0, 0}, 0.3f);
    rb->SetDrag(0);
    Steps(1);
    rb->AddForce({0, 5});  // outside a physics-step handler: applies to the next step only
    Steps(3);
    // Three steps ran but the force counted once: 5 * 0.02 = 0.1 for a body of mass 1. Had it
    // stayed on, the speed would be 0.3.
    EXPECT_NEAR(rb->velocity().y, 5 * eng::Time::kFixedStep, 1e-5f);
    EXPECT_NEAR(rb->velocity().x, 0, 1e-6f);
    rb->AddForce({2, 0}, eng::ForceMode2D::Impulse);
    // An impulse changes the velocity at once, so this is read without a step in between.
    EXPECT_NEAR(rb->velocity().x, 2, 1e-5f);
}

TEST_F(PhysicsTest, MassSpreadsOverTheShapesAndSetsTheResponseToForce) {
    eng::Rigidbody2D* rb = Ball({0, 0}, 0.5f);
    // The response must follow this total mass, whatever area the 0.5 circle has.
    rb->SetMass(4);
    rb->SetDrag(0);
    rb->gameObject().AddComponent<Pusher>()->force = {8, 0};
    Steps(10);
    // a = F / m = 2 units/s^2 for 10 steps of 0.02 s.
    EXPECT_NEAR(rb->velocity().x, 2 * 10 * eng::Time::kFixedStep, 1e-4f);
}

TEST_F(PhysicsTest, MoveRotationTurnsBodyAndTransformAtTheNextStep) {
    eng::Rigidbody2D* rb = Ball({1, 1}, 0.3f);
    auto* pusher = rb->gameObject().AddComponent<Pusher>();
    pusher->turn = true;
    pusher->turnTo = 90;
    Steps(1);
    EXPECT_NEAR(rb->rotation(), 90, 1e-3f);
    EXPECT_NEAR(rb->transform().eulerAngles().z, 90, 1e-2f);
    // The player faces down (-y) at 0 degrees; turned by 90 its local -y points to +x.
    eng::Vec3 facing = rb->transform().TransformDirection({0, -1, 0});
    EXPECT_NEAR(facing.x, 1, 1e-4f);
    // The target is absolute, not added to the current 90 degrees; a relative turn would end at
    // 360.
    pusher->turnTo = 270;
    Steps(1);
    // The angle may be reported as -90 or as 270. Adding 360 before the fmod brings both to 270.
    EXPECT_NEAR(std::fmod(rb->transform().eulerAngles().z + 360, 360), 270, 1e-2f);
}

TEST_F(PhysicsTest, CodeMovingATransformOrItsParentMovesTheBodyAndColliders) {
    auto* parent = scene().CreateObject("Maze");
    auto* wall = Wall({0, 0}, {1, 0.1f}, physics_test::kWalls, "Wall", &parent->transform());
    eng::Rigidbody2D* rb = Ball({0, 0}, 0.25f);
    Steps(1);
    // The ball lies at the same point on another layer, so the mask with just the wall's bit is
    // what makes the answer unambiguous.
    ASSERT_EQ(eng::Physics2D::OverlapPoint({0, 0}, 1u << physics_test::kWalls), wall->GetComponent<eng::Collider2D>());

    // Shift the parent the way the maze is centred: the wall goes along, without a step.
    parent->transform().SetPosition({-10, -10, 0});
    // No step has run since the parent moved, so the query itself must see the new place.
    EXPECT_EQ(eng::Physics2D::OverlapPoint({0, 0}, 1u << physics_test::kWalls), nullptr);
    EXPECT_EQ(eng::Physics2D::OverlapPoint({-10, -10}, 1u << physics_test::kWalls), wall->GetComponent<eng::Collider2D>());

    // Teleporting a dynamic body by its transform keeps it there.
    rb->transform().SetPosition({5, 5, 0});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 5, 1e-5f);
    EXPECT_NEAR(rb->transform().position().x, 5, 1e-5f);

    // Re-parenting keeps the world pose; moving the new parent then moves the body.
    auto* holder = scene().CreateObject("Holder");
    rb->transform().SetParent(&holder->transform());
    holder->transform().SetPosition({1, 0, 0});
    Steps(1);
    // The ball kept its world x of 5 when it was re-parented to a holder at the origin, and the
    // holder's move by 1 carries it to 6.
    EXPECT_NEAR(rb->position().x, 6, 1e-5f);
}

TEST_F(PhysicsTest, CollidersOnChildrenRideWithTheBodyAbove) {
    eng::Rigidbody2D* rb = Ball({0, 0}, 0.25f);
    auto* child = scene().CreateObject("Sensor", &rb->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    auto* box = child->AddComponent<eng::BoxCollider2D>(Vec2{0.2f, 0.2f});
    // The child has no body of its own, so its collider attaches to the one on its parent.
    EXPECT_EQ(box->attachedRigidbody(), rb);
    rb->SetVelocity({0, 2});
    rb->SetDrag(0);
    Steps(50);  // one second
    EXPECT_NEAR(child->transform().position().y, 2, 1e-3f);
    // The body rose 2 units in 50 steps of 0.02 s, and the box stays 1 unit to its right. The
    // ball's radius of 0.25 does not reach this point, so the box is the one that answers.
    EXPECT_EQ(eng::Physics2D::OverlapPoint({1, 2}), box);
    EXPECT_EQ(eng::Physics2D::OverlapPoint({1, 0}), nullptr);
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreForcesAndSleepStopsABody) {
    eng::Rigidbody2D* rb = Ball({0, 0}, 0.3f);
    rb->SetVelocity({3, 0});
    rb->SetIsKinematic(true);
    EXPECT_TRUE(rb->isKinematic());
    rb->AddForce({0, 100});
    Steps(1);
    // A dynamic body would have gained speed along y from this force; the kinematic one ignores
    // it.
    EXPECT_NEAR(rb->velocity().y, 0, 1e-6f);

    // The death sequence: kinematic, then asleep: the body stops where it is.
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    Vec2 at = rb->position();
    Steps(10);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_NEAR(rb->position().x, at.x, 1e-6f);
    // Sleeping also clears the velocity of 3 that the body carried into the kinematic state.
    EXPECT_EQ(rb->velocity(), Vec2{});

    // Both states have to be undone before the push: the body is made dynamic again so that forces
    // count, and woken so that it moves.
    rb->SetIsKinematic(false);
    rb->WakeUp();
    rb->AddForce({0, 50});
    Steps(1);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(rb->velocity().y, 0);
}

TEST_F(PhysicsTest, SettingsMadeBeforeTheBodyExistsCarryOver) {
    auto* o = scene().CreateObject("Early");
    auto* rb = o->AddComponent<eng::Rigidbody2D>();
    rb->SetVelocity({1, 0});
    rb->MoveRotation(45);
    rb->SetDrag(0);
    // The velocity, rotation and drag above were set before the object had a shape or a step had
    // run; one step later the body must show them.
    o->AddComponent<eng::CircleCollider2D>(0.2f);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
    EXPECT_NEAR(rb->rotation(), 45, 1e-3f);
}

TEST_F(PhysicsTest, BodyAddedAfterItsCollidersTakesThemOver) {
    auto* o = scene().CreateObject("Late");
    auto* circle = o->AddComponent<eng::CircleCollider2D>(0.2f);
    Steps(1);
    // Without a body the collider is static: it has no attached body, yet queries find it.
    EXPECT_EQ(circle->attachedRigidbody(), nullptr);
    EXPECT_EQ(eng::Physics2D::OverlapPoint({0, 0}), circle);
    auto* rb = o->AddComponent<eng::Rigidbody2D>();
    rb->SetDrag(0);
    rb->SetVelocity({0, 1});
    Steps(50);
    EXPECT_EQ(circle->attachedRigidbody(), rb);
    EXPECT_NEAR(o->transform().position().y, 1, 1e-3f);
    EXPECT_EQ(eng::Physics2D::OverlapPoint({0, 1}), circle);

    // Removing the body leaves a static collider where the object stands.
    eng::Engine::Destroy(rb);
    Frames(1);
    Steps(5);
    // The collider that stays behind is static and does not count as a body.
    EXPECT_EQ(physics_->bodyCount(), 0);
    EXPECT_EQ(eng::Physics2D::OverlapPoint({0, 1}), circle);
    // The old velocity no longer acts; five more steps at speed 1 would have added 0.1.
    EXPECT_NEAR(o->transform().position().y, 1, 1e-3f);
}

TEST_F(PhysicsTest, InactiveObjectsLeaveTheWorldAndComeBack) {
    eng::Rigidbody2D* rb = Ball({0, 0}, 0.5f);
    rb->SetDrag(0);
    rb->SetVelocity({1, 0});
    Steps(1);
    rb->gameObject().SetActive(false);
    // Deactivating takes the shape out of queries at once, without a step.
    EXPECT_EQ(eng::Physics2D::OverlapPoint({0.02f, 0}), nullptr);
    eng::Vec3 before = rb->transform().position();
    Steps(10);
    // Ten steps at speed 1 would have moved an active body by 0.2. After reactivation the velocity
    // set before is still there.
    EXPECT_EQ(rb->transform().position(), before);
    rb->gameObject().SetActive(true);
    Steps(1);
    EXPECT_NE(eng::Physics2D::OverlapPoint(rb->position()), nullptr);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
}

// A wall stops a ball until the ball moves to a layer the wall ignores; moved back, it is
// stopped by the next wall. Layers are plain fields: the step notices their changes.
TEST_F(PhysicsTest, ALayerChangeDecidesWhatABodyMeetsFromTheNextStep) {
    Wall({1, 0}, {0.2f, 2});
    Wall({3, 0}, {0.2f, 2});
    eng::Physics2D::IgnoreLayerCollision(physics_test::kEnemy, physics_test::kWalls);
    eng::Rigidbody2D* rb = Ball({0, 0}, 0.3f, physics_test::kPlayer);
    rb->SetDrag(0);
    auto push = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            // The speed is set again before each step because contact with a wall takes it away. A
            // free ball covers 0.04 units a step.
            rb->SetVelocity({2, 0});
            Steps(1);
        }
        return rb->position().x;
    };
    // The wall's near face is at 1 - 0.1 = 0.9, so a ball of radius 0.3 stops with its centre at
    // 0.6. Sixty steps would carry a free ball 2.4 units, well past that.
    EXPECT_NEAR(push(60), 1 - 0.1f - 0.3f, 0.02f) << "stopped by the first wall";
    rb->gameObject().layer = physics_test::kEnemy;
    // Thirty steps take the ball from about 0.6 to 1.8. It is clear of the first wall from 1.4 on,
    // so changing its layer back does not leave it overlapping that wall.
    EXPECT_GT(push(30), 1.5f) << "passed the first wall";
    rb->gameObject().layer = physics_test::kPlayer;
    EXPECT_NEAR(push(60), 3 - 0.1f - 0.3f, 0.02f) << "stopped by the second wall";
}

TEST_F(PhysicsTest, TemplateCopiesCarryTheirFieldsAndGetTheirOwnBodies) {
    auto* tmpl = scene().CreateTemplate("Zombie");
    tmpl->layer = physics_test::kEnemy;
    auto* rb = tmpl->AddComponent<eng::Rigidbody2D>();
    rb->SetMass(3);
    rb->SetDrag(7);
    auto* circle = tmpl->AddComponent<eng::CircleCollider2D>(0.35f, Vec2{0.1f, 0});
    circle->SetIsTrigger(true);
    Steps(1);
    EXPECT_EQ(physics_->bodyCount(), 0);  // templates stay out of the world

    auto* a = scene().Instantiate(*tmpl, {2, 0, 0}, eng::Quat::Identity());
    auto* b = scene().Instantiate(*tmpl, {-2, 0, 0}, eng::Quat::Identity());
    Steps(1);
    EXPECT_EQ(physics_->bodyCount(), 2);
    for (auto* copy : {a, b}) {
        auto* crb = copy->GetComponent<eng::Rigidbody2D>();
        auto* cc = copy->GetComponent<eng::CircleCollider2D>();
        // Each copy needs a component of its own; sharing the template's would make the following
        // checks compare it with itself.
        ASSERT_NE(crb, rb);
        EXPECT_FLOAT_EQ(crb->mass(), 3);
        EXPECT_FLOAT_EQ(crb->drag(), 7);
        EXPECT_FLOAT_EQ(cc->radius(), 0.35f);
        EXPECT_EQ(cc->offset(), (Vec2{0.1f, 0}));
        EXPECT_TRUE(cc->isTrigger());
        EXPECT_EQ(cc->attachedRigidbody(), crb);
    }
    // The offset of 0.1 is added to each copy's position: 2 becomes 2.1 and -2 becomes -1.9.
    EXPECT_EQ(eng::Physics2D::OverlapPoint({2.1f, 0}), a->GetComponent<eng::Collider2D>());
    EXPECT_EQ(eng::Physics2D::OverlapPoint({-1.9f, 0}), b->GetComponent<eng::Collider2D>());
}

TEST_F(PhysicsTest, DumpShowsBodyTypeVelocityTriggerAndLayer) {
    eng::Rigidbody2D* rb = Ball({0, 0}, 0.3f);
    rb->SetVelocity({1.5f, 0});
    rb->SetDrag(0);
    Steps(1);
    nlohmann::json j;
    rb->Dump(j);
    EXPECT_EQ(j["bodyType"], "Dynamic");
    EXPECT_NEAR(j["velocity"][0].get<float>(), 1.5f, 1e-4f);
    EXPECT_EQ(j["sleeping"], false);
    rb->SetIsKinematic(true);
    // Dumping into the same object again must overwrite the earlier bodyType.
    rb->Dump(j);
    EXPECT_EQ(j["bodyType"], "Kinematic");

    nlohmann::json c;
    rb->gameObject().GetComponent<eng::CircleCollider2D>()->Dump(c);
    EXPECT_EQ(c["isTrigger"], false);
    EXPECT_EQ(c["layer"], "Player");
    EXPECT_FLOAT_EQ(c["radius"].get<float>(), 0.3f);
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThroughEachOther) {
    for (bool ignore : {false, true}) {
        eng::Physics2D::IgnoreLayerCollision(physics_test::kPlayer, physics_test::kWalls, ignore);
        // The pair is asked for in the opposite order from the one it was set in, so the setting
        // must be symmetric.
        EXPECT_EQ(eng::Physics2D::GetIgnoreLayerCollision(physics_test::kWalls, physics_test::kPlayer), ignore);
        // The first round's wall and ball stay in the scene, so the second round is built 100
        // units away from them.
        auto* wall = Wall({ignore ? 100.0f : 0.0f, 1}, {4, 0.2f});
        eng::Rigidbody2D* rb = Ball({wall->transform().position().x, 0}, 0.3f);
        rb->SetDrag(0);
        rb->SetVelocity({0, 3});
        Steps(50);
        // Fifty steps at speed 3 cover 3 units when nothing blocks. A blocked ball stops where the
        // wall's lower face at 0.9, less its radius of 0.3, puts its centre: 0.6.
        if (ignore) EXPECT_GT(rb->position().y, 2.5f);
        else EXPECT_LT(rb->position().y, 1 - 0.1f - 0.3f + 0.02f);
    }
    // The last round left the pair ignored, so the wall's bit must be missing from the player's
    // mask.
    EXPECT_EQ(eng::Physics2D::GetLayerCollisionMask(physics_test::kPlayer) & (1u << physics_test::kWalls), 0u);
}

TEST_F(PhysicsTest, PolygonOutlinesThatCannotCollideAreRefusedWithALogLine) {
    auto* o = scene().CreateObject("Bad");
    // The three points lie on one line and enclose no area.
    auto* poly = o->AddComponent<eng::PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(eng::Log::Contains("PolygonCollider2D"));
    Steps(1);
    EXPECT_EQ(eng::Physics2D::OverlapPoint({1, 0}), nullptr);
    // A concave outline (an L) is split and still contains exactly its own area.
    poly->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_EQ(eng::Physics2D::OverlapPoint({0.5f, 1.5f}), poly);
    EXPECT_EQ(eng::Physics2D::OverlapPoint({1.5f, 0.5f}), poly);
    // This point is in the notch of the L. It would be hit if the outline were replaced by its
    // convex hull or bounding box.
    EXPECT_EQ(eng::Physics2D::OverlapPoint({1.5f, 1.5f}), nullptr);
    // A round outline of 12 points, more than one Box2D polygon holds, in clockwise order.
    std::vector<Vec2> round;
    // The points lie 30 degrees apart on a circle of radius 2 around (10, 0); the negative angle
    // makes the order clockwise.
    for (int i = 0; i < 12; ++i) round.push_back({std::cos(-i * eng::kPi / 6) * 2 + 10, std::sin(-i * eng::kPi / 6) * 2});
    poly->SetPoints(round);
    // The flat sides come as near to the centre as 2 * cos(15 degrees), about 1.93, so points 1.8
    // away are still inside.
    for (Vec2 inside : {Vec2{10, 0}, Vec2{11.8f, 0}, Vec2{10, -1.8f}, Vec2{8.5f, 1}})
        EXPECT_EQ(eng::Physics2D::OverlapPoint(inside), poly) << inside.x << "," << inside.y;
    // This point is within the outline's bounding box but about 2.7 from its centre, so it must
    // miss.
    EXPECT_EQ(eng::Physics2D::OverlapPoint({11.9f, 1.9f}), nullptr);
}

}  // namespace
