// Bodies drawn between physics steps: 50 steps a second drawn at 60 frames a second
// must not stand still one frame in six, while logic keeps the stepped poses.
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/core/Behaviour.h"
#include "engine/core/System.h"

namespace physics_test {
namespace {

// Records where a body's object is while the frame is drawn, and where logic sees it.
class DrawProbe : public eng::System {
public:
    explicit DrawProbe(eng::GameObject* o) : object(o) {}
    const char* Name() const override { return "DrawProbe"; }
    void OnRender(eng::Engine&) override { drawn.push_back(object->transform().position().x); }
    void OnEndOfFrame(eng::Engine&) override { logical.push_back(object->transform().position().x); }
    eng::GameObject* object;
    std::vector<float> drawn, logical;
};

class Mover : public eng::Behaviour {
    TW_COMPONENT(Mover)
public:
    std::vector<float> seenInUpdate, bodyInUpdate;
    void Update() override {
        seenInUpdate.push_back(transform().position().x);
        bodyInUpdate.push_back(gameObject().GetComponent<eng::Rigidbody2D>()->position().x);
    }
};

class DrawBlendTest : public PhysicsTest {
protected:
    eng::Rigidbody2D* MovingBall() {
        eng::Physics2D::SetGravity({0, 0});
        eng::Rigidbody2D* rb = Ball({0, 0}, 0.25f);
        rb->SetDrag(0);
        Steps(1);
        rb->gameObject().AddComponent<Mover>();
        rb->SetVelocity({1, 0});  // 0.02 units a step
        return rb;
    }
};

TEST_F(DrawBlendTest, ABodyIsDrawnBetweenItsLastTwoSteps) {
    eng::Rigidbody2D* rb = MovingBall();
    auto* probe = engine().AddSystem<DrawProbe>(&rb->gameObject());
    auto* mover = rb->gameObject().GetComponent<Mover>();
    const float x0 = rb->position().x;
    const int frames = 60;
    for (int i = 0; i < frames; ++i) engine().Frame(1.0f / 60);
    ASSERT_EQ(probe->drawn.size(), static_cast<size_t>(frames));
    int stoodStill = 0;
    for (int i = 0; i < frames; ++i) {
        // Frame i ends at game time (i+1)/60 s past x0's moment: after floor((i+1)*50/60)
        // steps, with the rest of a step as the blend.
        const double t = (i + 1) / 60.0;
        const int steps = static_cast<int>(t * 50 + 1e-6);
        const double blend = t * 50 - steps;
        const float stepped = x0 + 0.02f * steps;
        const float expectDrawn = steps == 0 ? stepped : x0 + 0.02f * static_cast<float>(steps - 1 + blend);
        EXPECT_NEAR(probe->logical[i], stepped, 1e-4f) << i;
        EXPECT_NEAR(mover->seenInUpdate[i], stepped, 1e-4f) << "logic sees the steps: " << i;
        EXPECT_FLOAT_EQ(mover->seenInUpdate[i], mover->bodyInUpdate[i]) << i;
        EXPECT_NEAR(probe->drawn[i], expectDrawn, 1e-4f) << i;
        if (i > 0 && probe->logical[i] == probe->logical[i - 1]) ++stoodStill;
        if (i > 1) {
            EXPECT_GT(probe->drawn[i], probe->drawn[i - 1] + 0.01f) << "drawn moves every frame: " << i;
        }
    }
    EXPECT_GE(stoodStill, 9) << "the steps alone stand still one frame in six";
}

TEST_F(DrawBlendTest, ABodyMovedByCodeIsDrawnWhereItWasPut) {
    eng::Rigidbody2D* rb = MovingBall();
    auto* probe = engine().AddSystem<DrawProbe>(&rb->gameObject());
    for (int i = 0; i < 7; ++i) engine().Frame(1.0f / 60);
    rb->transform().SetPosition({5, 1, 0});
    ASSERT_NE(eng::Time::fixedStepBlend(), 0.0f);
    // A frame with no step: the teleport is drawn as is, and not blended back.
    eng::Engine& e = engine();
    e.Frame(0.001f);
    EXPECT_FLOAT_EQ(probe->drawn.back(), 5);
    EXPECT_FLOAT_EQ(rb->drawnPosition().x, rb->transform().position().x);
    e.Frame(1.0f / 60);
    EXPECT_NEAR(probe->logical.back(), 5.02f, 1e-3f) << "the body went on from its new place";
}

TEST_F(DrawBlendTest, DrawnPositionMatchesWhatIsDrawnAndRestingBodiesStay) {
    eng::Rigidbody2D* rb = MovingBall();
    auto* probe = engine().AddSystem<DrawProbe>(&rb->gameObject());
    for (int i = 0; i < 5; ++i) {
        engine().Frame(1.0f / 60);
        // Between frames the transform is the stepped pose again; drawnPosition is the
        // pose the last frame drew.
        EXPECT_FLOAT_EQ(rb->transform().position().x, rb->position().x);
        EXPECT_NEAR(rb->drawnPosition().x, probe->drawn.back(), 1e-5f);
    }
    rb->SetVelocity({0, 0});
    for (int i = 0; i < 3; ++i) engine().Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(probe->drawn.back(), rb->position().x);
    EXPECT_FLOAT_EQ(rb->drawnPosition().x, rb->position().x);
}

}  // namespace
}  // namespace physics_test
