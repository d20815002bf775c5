// The tiles' wall colliders: a round body slides along corridor walls without catching.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "maze/MazeTestSupport.h"
#include "scene/MazeTemplates.h"

namespace {

// Pushes its body each physics step: along the corridor and into one of its walls.
class Pusher : public eng::Behaviour {
    TW_COMPONENT(Pusher)
public:
    eng::Vec2 force;
    void FixedUpdate() override { gameObject().GetComponent<eng::Rigidbody2D>()->AddForce(force); }
};

class WallCollidersTest : public testing_support::EngineTest {
protected:
    MazeGenerator2d* gen = nullptr;
    eng::PhysicsSystem2D* physics = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        physics = engine().AddSystem<eng::PhysicsSystem2D>();
        eng::GameObject* camera = scene().CreateObject("Main Camera");
        gen = camera->AddComponent<MazeGenerator2d>();
        scene::BuildMazeTemplates(scene(), *gen);
    }
    void Tile(const char* field, eng::Vec2 at) {
        scene().Instantiate(*maze_test::TileField(*gen, field), eng::Vec3(at), eng::Quat::Identity());
    }
    // A body the size of the player: radius 0.3, 1 kg, settling at force / 5 units per second.
    eng::GameObject* Ball(eng::Vec2 at, eng::Vec2 force) {
        eng::GameObject* ball = scene().CreateObject("Ball");
        ball->transform().SetPosition(eng::Vec3(at));
        auto* body = ball->AddComponent<eng::Rigidbody2D>();
        body->SetDrag(5);
        body->SetFreezeRotation(true);
        body->SetGravityScale(0);
        ball->AddComponent<eng::CircleCollider2D>(0.3f);
        ball->AddComponent<Pusher>()->force = force;
        return ball;
    }
    struct Track {
        std::vector<float> along, across, speed;
    };
    // Steps until the ball has passed `to` along the axis, recording its motion.
    Track Run(eng::GameObject* ball, bool alongX, float from, float to) {
        Track t;
        auto* body = ball->GetComponent<eng::Rigidbody2D>();
        for (int i = 0; i < 2000; ++i) {
            Frames(1);
            eng::Vec2 p = body->position();
            float a = alongX ? p.x : p.y;
            if (a > to) break;
            if (a < from) continue;
            t.along.push_back(a);
            t.across.push_back(alongX ? p.y : p.x);
            t.speed.push_back(alongX ? body->velocity().x : body->velocity().y);
        }
        return t;
    }
};

// Each row: a straight corridor of tiles, the axis it runs along and the wall pushed into.
struct CorridorCase {
    const char* label;
    const char* tile;
    bool alongX;
    eng::Vec2 force;
    float restAcross;  // where the ball's centre rests against the wall
};
void PrintTo(const CorridorCase& c, std::ostream* os) { *os << c.label; }

class Corridors : public WallCollidersTest, public testing::WithParamInterface<CorridorCase> {};

TEST_P(Corridors, ABallPressedIntoAWallSlidesPastEverySeamAtAnEvenSpeed) {
    const CorridorCase& c = GetParam();
    for (int i = 0; i < 12; ++i) Tile(c.tile, c.alongX ? eng::Vec2(float(i), 0) : eng::Vec2(0, float(i)));
    eng::GameObject* ball = Ball({0, 0}, c.force);
    engine().StartScene();
    Track t = Run(ball, c.alongX, 2.0f, 9.0f);
    ASSERT_GT(t.speed.size(), 30u) << c.label;
    // The tiles' collinear boxes were merged into runs.
    EXPECT_GT(physics->mergedWallRunCount(), 0);
    float top = *std::max_element(t.speed.begin(), t.speed.end());
    float low = *std::min_element(t.speed.begin(), t.speed.end());
    // A seam that caught the ball would cost it a good part of its speed for a step.
    EXPECT_GT(low, 0.97f * top) << c.label << ": slowest " << low << " of " << top;
    for (float across : t.across) EXPECT_NEAR(across, c.restAcross, 0.02f) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Walls, Corridors,
    testing::Values(
        // Corridor cells are 1 unit, walls 0.1 into each cell: the faces stand at +-0.4.
        CorridorCase{"east along the upper wall", "upDownCell", true, {10, 4}, 0.4f - 0.3f},
        CorridorCase{"east along the lower wall", "upDownCell", true, {10, -4}, -0.4f + 0.3f},
        CorridorCase{"north along the right wall", "rightLeftCell", false, {4, 10}, 0.4f - 0.3f},
        CorridorCase{"north along the left wall", "rightLeftCell", false, {-4, 10}, -0.4f + 0.3f}));

TEST_F(WallCollidersTest, APostStandsInEachCornerNoWallOfTheCellReaches) {
    // A cell open all round stands on four posts; a ball rolled at one stops at its face.
    Tile("noWallsCell", {0, 0});
    eng::GameObject* ball = Ball({-0.2f, 0.5f}, {6, 0});
    engine().StartScene();
    Frames(120);
    eng::Vec2 p = ball->GetComponent<eng::Rigidbody2D>()->position();
    // The post is centred on the corner (0.5, 0.5) and 0.18 wide: its face at x = 0.41.
    EXPECT_NEAR(p.x, 0.41f - 0.3f, 0.01f);
    EXPECT_NEAR(p.y, 0.5f, 0.01f);
}

}  // namespace
