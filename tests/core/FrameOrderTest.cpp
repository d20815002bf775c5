// One frame runs in its documented order: input; fixed steps (physics-step handlers, the
// Box2D step, trigger callbacks, routines waiting for the step); per-frame handlers;
// routines waiting on time or the next frame; render; end-of-frame routines; destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/TestEngine.h"

namespace {

std::vector<std::string> g_log;

// Writes each of its hooks to the log; added after the physics system, so its physics
// step comes after Box2D's step and the trigger callbacks.
class RecordingSystem : public eng::System {
public:
    const char* Name() const override { return "Recording"; }
    void OnInput(eng::Engine&) override { g_log.push_back("input"); }
    void OnPhysicsStep(eng::Engine&, float) override { g_log.push_back("system physics step"); }
    void OnUpdate(eng::Engine&, float) override { g_log.push_back("system update"); }
    void OnLateUpdate(eng::Engine&, float) override { g_log.push_back("system late update"); }
    void OnRender(eng::Engine&) override { g_log.push_back("render"); }
    void OnEndOfFrame(eng::Engine&) override { g_log.push_back("system end of frame"); }
};

// Marks its own end; destroyed from the trigger callback.
class Doomed : public eng::Behaviour {
    TW_COMPONENT(Doomed)
public:
    void OnDestroy() override { g_log.push_back("destruction"); }
};

// Sits on a ball: logs its handlers and keeps one routine waiting on each kind of wait.
// Its first per-frame handler puts a trigger over the ball, entered in the next step.
class RecordingBehaviour : public eng::Behaviour {
    TW_COMPONENT(RecordingBehaviour)
public:
    eng::Handle<eng::GameObject> doomed;

    void Start() override {
        StartCoroutine(Every<eng::WaitForFixedUpdate>("routine after the step"));
        StartCoroutine(OnTime());
        StartCoroutine(Every<eng::NextFrame>("routine next frame"));
        StartCoroutine(Every<eng::WaitForEndOfFrame>("routine end of frame"));
    }
    void FixedUpdate() override { g_log.push_back("physics-step handler"); }
    void Update() override {
        g_log.push_back("per-frame handler");
        if (placed_) return;
        placed_ = true;
        auto* trigger = gameObject().scene().CreateObject("Trigger");
        trigger->AddComponent<eng::BoxCollider2D>(eng::Vec2{1, 1})->SetIsTrigger(true);
    }
    void OnTriggerEnter2D(eng::Collider2D&) override {
        g_log.push_back("trigger");
        if (doomed) eng::Engine::Destroy(doomed.get());
    }

private:
    template <typename Wait>
    eng::Routine Every(std::string event) {
        for (;;) {
            co_await Wait{};
            g_log.push_back(event);
        }
    }
    eng::Routine OnTime() {
        for (;;) {
            co_await eng::WaitForSeconds(0.01f);  // less than a frame: due every frame
            g_log.push_back("routine on time");
        }
    }
    bool placed_ = false;
};

class FrameOrder : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
        engine().AddSystem<eng::PhysicsSystem2D>();
        engine().AddSystem<RecordingSystem>();
        auto* ball = scene().CreateObject("Ball");
        ball->AddComponent<eng::Rigidbody2D>();
        ball->AddComponent<eng::CircleCollider2D>(0.3f);
        recorder = ball->AddComponent<RecordingBehaviour>();
        auto* doomed = scene().CreateObject("Doomed");
        doomed->AddComponent<Doomed>();
        recorder->doomed = eng::Handle<eng::GameObject>(doomed);
        engine().StartScene();
    }
    void TearDown() override {
        EngineTest::TearDown();
        eng::Physics2D::ResetSettings();
    }
    // The frames run so far, each from its "input" on.
    std::vector<std::vector<std::string>> Frames() const {
        std::vector<std::vector<std::string>> frames;
        for (const std::string& e : g_log) {
            if (e == "input") frames.emplace_back();
            if (!frames.empty()) frames.back().push_back(e);
        }
        return frames;
    }

    RecordingBehaviour* recorder = nullptr;
};

// The events of a quiet frame of `steps` fixed steps, in the documented order.
std::vector<std::string> QuietFrame(int steps) {
    std::vector<std::string> f = {"input"};
    for (int i = 0; i < steps; ++i)
        f.insert(f.end(), {"physics-step handler", "system physics step", "routine after the step"});
    f.insert(f.end(), {"per-frame handler", "system update", "routine on time", "routine next frame",
                       "system late update", "render", "routine end of frame", "system end of frame"});
    return f;
}

TEST_F(FrameOrder, AFrameWithOneFixedStepRunsEveryPartInOrder) {
    // Frames of exactly one physics step; the trigger is placed in the first.
    for (int i = 0; i < 4; ++i) engine().Frame(eng::Time::kFixedStep);
    const auto frames = Frames();
    ASSERT_EQ(frames.size(), 4u);
    // Trigger callbacks come inside the step, after Box2D's; destruction ends the frame.
    std::vector<std::string> expected = QuietFrame(1);
    expected.insert(std::find(expected.begin(), expected.end(), "system physics step"), "trigger");
    expected.push_back("destruction");
    const auto withTrigger = std::find_if(frames.begin(), frames.end(), [](const auto& f) {
        return std::find(f.begin(), f.end(), "trigger") != f.end();
    });
    ASSERT_NE(withTrigger, frames.end()) << "the ball never entered the trigger";
    EXPECT_EQ(*withTrigger, expected);
    ASSERT_NE(withTrigger + 1, frames.end());
    EXPECT_EQ(*(withTrigger + 1), QuietFrame(1));
}

TEST_F(FrameOrder, SeveralFixedStepsComeTogetherBeforeThePerFrameHandlers) {
    engine().Frame(eng::Time::kFixedStep);
    g_log.clear();
    engine().Frame(eng::Time::kFixedStep * 2.5f);  // two steps, half a step carried over
    std::erase(g_log, "trigger");
    std::erase(g_log, "destruction");
    EXPECT_EQ(g_log, QuietFrame(2));
}

}  // namespace
