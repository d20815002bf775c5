// The input state behaviours read: mouse-as-finger phases, finger order, quick presses,
// key tilt, pause, and a scripted tap taking the same path as a real one.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "SdlEvents.h"
#include "engine/automation/Script.h"
#include "engine/automation/ScriptDriver.h"
#include "engine/core/Behaviour.h"
#include "engine/automation/ScreenLocator.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/render/Camera.h"
#include "engine/sdl/SdlInput.h"
#include "support/TestEngine.h"

namespace {

using eng::Input;
using eng::TouchPhase;
using eng::Vec2;
using namespace input_test;

// Feeds input through synthetic SDL events, direct calls on the input system or a parsed script,
// and checks what the static Input reads return. What is sent between frames shows only once
// Frames has run, so each check follows a frame. TapTest builds on this fixture with a camera, two
// colliders and a behaviour that records what each press hits. That lets scripted taps and mouse
// clicks be compared by the names they leave behind.
class InputTest : public testing_support::EngineTest {
protected:
    void Send(const SDL_Event& e) { sdl.Handle(e, input()); }
    eng::SdlInput sdl;
};

TEST_F(InputTest, LeftMouseButtonIsFingerZeroThroughItsPhases) {
    struct Step {
        std::vector<SDL_Event> events;
        int count;
        TouchPhase phase;
        bool down, held, up;
        Vec2 position;
    };
    // Each row is one frame: its events are sent first, then the frame runs. Positions are pixel
    // centres counted from the bottom of a 720-pixel-high screen, so a press at y 620 reads 720 -
    // 620.5 = 99.5.
    const Step steps[] = {
        {{MouseMotion(99, 99)}, 0, TouchPhase::Began, false, false, false, {99.5f, 620.5f}},  // hover only
        {{MouseButton(true, 100, 620)}, 1, TouchPhase::Began, true, true, false, {100.5f, 99.5f}},
        {{}, 1, TouchPhase::Stationary, false, true, false, {100.5f, 99.5f}},
        {{MouseMotion(110, 620), MouseMotion(120, 610)}, 1, TouchPhase::Moved, false, true, false, {120.5f, 109.5f}},
        {{MouseButton(false, 120, 610)}, 1, TouchPhase::Ended, false, false, true, {120.5f, 109.5f}},
        {{}, 0, TouchPhase::Began, false, false, false, {120.5f, 109.5f}},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("frame " + std::to_string(i++));
        for (const SDL_Event& e : s.events) Send(e);
        Frames(1);
        ASSERT_EQ(Input::touchCount(), s.count);
        // In rows without a touch the phase is only a filler and isn't compared.
        if (s.count) {
            EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
            EXPECT_EQ(Input::GetTouch(0).phase, s.phase);
            EXPECT_EQ(Input::GetTouch(0).position, s.position);
        }
        EXPECT_EQ(Input::GetMouseButtonDown(0), s.down);
        EXPECT_EQ(Input::GetMouseButton(0), s.held);
        EXPECT_EQ(Input::GetMouseButtonUp(0), s.up);
        EXPECT_FALSE(Input::GetMouseButtonDown(1));
        // The pointer position outlives the press: the last row still expects the place where the
        // button was released, and the hover row shows it moving with no button held.
        EXPECT_EQ(Input::mousePosition(), s.position);
    }
    // The move of the step before collects both motions.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2{});
}

TEST_F(InputTest, TwoFingersInOneFrameKeepTheirOrder) {
    // The SDL ids run downwards, 70 then 30, so sorting by id would swap the two touches and fail
    // here. On a 1280 x 720 screen 0.75 across is x 960, and half way down is y 360.
    Send(Finger(SDL_FINGERDOWN, 70, 0.75f, 0.5f));
    Send(Finger(SDL_FINGERDOWN, 30, 0.25f, 0.5f));
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{960, 360}));
    EXPECT_EQ(Input::GetTouch(1).position, (Vec2{320, 360}));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // The first finger is the primary pointer.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{960, 360}));

    // The first lifts: the second stays second in line until the first has gone.
    Send(Finger(SDL_FINGERUP, 70, 0.75f, 0.5f));
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    Frames(1);
    // An ended touch stays listed for one frame and is then removed. The survivor moves up to
    // index 0 but keeps finger id 1, so index and id must not be mixed up.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // The left button follows the first finger only; the one still down doesn't inherit it.
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, APressAndReleaseInsideOneFrameIsSeenInTwoFrames) {
    // Fingers.
    input().FingerDown(0, {5, 5});
    // A touch can show one phase change per frame, so these three calls are spread over three
    // frames: Began at (5, 5), Ended, then Began at (7, 7). Merging them would lose the first tap.
    input().FingerUp(0);
    input().FingerDown(0, {7, 7});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{5, 5}));
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{7, 7}));

    // Keys: down and up in one frame is held for that frame, released in the next.
    input().KeyDown("space");
    input().KeyUp("space");
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_FALSE(Input::GetKeyUp("space"));
    Frames(1);
    EXPECT_FALSE(Input::GetKey("space"));
    EXPECT_TRUE(Input::GetKeyUp("space"));
}

TEST_F(InputTest, ArrowKeysAndWasdTiltWhileHeldUnlessASensorReads) {
    struct Case {
        std::vector<std::string> keys;
        float x, y;
    };
    const float t = eng::InputSystem::kKeyTilt;
    // Two keys for the same direction don't add up: "s" with "down" gives -t, not -2t. Opposite
    // keys cancel out, and keys on different axes act together.
    const Case cases[] = {{{"right"}, t, 0},       {{"a"}, -t, 0},           {{"up", "d"}, t, t},
                          {{"s", "down"}, 0, -t},  {{"left", "right"}, 0, 0}, {{}, 0, 0}};
    for (const Case& c : cases) {
        for (const auto& k : c.keys) input().KeyDown(k);
        Frames(1);
        EXPECT_NEAR(Input::acceleration().x, c.x, 1e-6f);
        EXPECT_NEAR(Input::acceleration().y, c.y, 1e-6f);
        // Releasing the row's keys and checking for level keeps one row's tilt from leaking into
        // the next.
        for (const auto& k : c.keys) input().KeyUp(k);
        Frames(1);
        EXPECT_EQ(Input::acceleration(), eng::Vec3{});
    }
    input().SetAcceleration(eng::Vec3{0.06f, 0, -1});
    // Without the reading above, this key would give -kKeyTilt; x must stay at the sensor's 0.06.
    input().KeyDown("left");
    Frames(1);
    EXPECT_NEAR(Input::acceleration().x, 0.06f, 1e-6f);
}

TEST_F(InputTest, ASensorReadingThatIsNotFiniteIsDropped) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    input().SetAcceleration(eng::Vec3{0.2f, -0.1f, -1});
    Frames(1);
    // Each vector has its bad value on a different axis. A bad reading is dropped whole, not by
    // component: the third has a usable x of 0.5, yet x stays at 0.2.
    for (eng::Vec3 bad : {eng::Vec3{inf, 0, -1}, eng::Vec3{0, -inf, -1}, eng::Vec3{0.5f, 0, nan}}) {
        input().SetAcceleration(bad);
        Frames(1);
        EXPECT_EQ(Input::acceleration(), (eng::Vec3{0.2f, -0.1f, -1}));
    }
    // Dropping bad readings must not shut the sensor out; the next finite one is taken as usual.
    input().SetAcceleration(eng::Vec3{-0.3f, 0, -1});
    Frames(1);
    EXPECT_EQ(Input::acceleration(), (eng::Vec3{-0.3f, 0, -1}));
}

TEST_F(InputTest, GoingToTheBackgroundLiftsFingersAndKeys) {
    input().FingerDown(0, {1, 1});
    input().FingerDown(1, {2, 2});
    input().KeyDown("w");
    Frames(1);
    // The test sends no FingerUp or KeyUp, so the releases seen later come from the pause itself.
    engine().SetApplicationPaused(true);
    Frames(3);
    // No frame runs in the background; the first one back sees the releases.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    engine().SetApplicationPaused(false);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetKeyUp("w"));
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

// The menu's tap handling: on a new press, probe the collider under the pointer.
std::vector<std::string> g_taps;

// Appends one entry to g_taps for each new press: the name of the object hit, or "nothing". It
// reacts only in the frame where the button goes down, so a press held over several frames is
// recorded once.
class TapHandler : public eng::Behaviour {
    TW_COMPONENT(TapHandler)
public:
    void Update() override {
        if (!Input::GetMouseButtonDown(0)) return;
        Vec2 p = Input::mousePosition();
        eng::Vec3 world = eng::Camera::main()->ScreenToWorldPoint({p.x, p.y, 0});
        // The zero direction turns the ray into a probe of the single point under the pointer.
        eng::RaycastHit2D hit = eng::Physics2D::Raycast(world.xy(), {0, 0});
        g_taps.push_back(hit ? hit.collider->gameObject().name : "nothing");
    }
};

// Adds the small scene that the tap tests share, and a way to run script text against it.
class TapTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        // The list is global and would otherwise carry over the taps of an earlier test.
        g_taps.clear();
        engine().AddSystem<eng::PhysicsSystem2D>();
        // TapHandler uses Camera::main() without a null check, so the scene needs this camera
        // before the first press.
        auto* cam = scene().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<eng::Camera>();
        cam->AddComponent<TapHandler>();
        // The buttons stand apart at x -2 and 2, which leaves a gap in the middle where a tap hits
        // neither.
        for (auto [name, x] : {std::pair{"ButtonPlay", -2.0f}, std::pair{"ButtonTop", 2.0f}}) {
            auto* b = scene().CreateObject(name);
            b->transform().SetPosition({x, 1, 0});
            b->AddComponent<eng::BoxCollider2D>(Vec2{1.5f, 1});
        }
        engine().StartScene();
        Frames(1);
    }
    // Parses the text and runs it to its end. A failed ASSERT leaves only this helper, so the
    // calling test still goes on to its own checks.
    void RunScript(const std::string& text) {
        std::string error;
        auto script = eng::Script::Parse(text, error);
        ASSERT_TRUE(script) << error;
        // The driver gets the fixture's own input and steps frames through the callback, so
        // scripted touches pass through the same frame loop as sent events.
        eng::ScriptDriver driver(engine(), input(), {[this] { Frames(1); }, nullptr});
        auto result = driver.Run(*script);
        ASSERT_TRUE(result.ok) << result.message;
    }
};

TEST_F(TapTest, AScriptedTapReachesTheSameHandlerAsAMouseClick) {
    RunScript("tap ButtonPlay\ntap ButtonTop\n");
    ASSERT_EQ(g_taps, (std::vector<std::string>{"ButtonPlay", "ButtonTop"}));

    // The same buttons clicked with the mouse, at the pixels the script aimed at.
    for (const char* name : {"ButtonPlay", "ButtonTop"}) {
        auto at = eng::ScreenLocator::Locate(*scene().Find(name));
        ASSERT_TRUE(at);
        // Turns the y from the bottom back into SDL's y from the top, the reverse of what SdlInput
        // does: 432 becomes 720 - 1 - 432 = 287, which reads back as 432.5, inside the same pixel.
        int x = static_cast<int>(at->x), y = engine().screenHeight() - 1 - static_cast<int>(at->y);
        Send(MouseButton(true, x, y));
        Frames(1);
        Send(MouseButton(false, x, y));
        Frames(1);
    }
    EXPECT_EQ(g_taps, (std::vector<std::string>{"ButtonPlay", "ButtonTop", "ButtonPlay", "ButtonTop"}));

    // A tap between the buttons finds nothing; a held finger taps once.
    RunScript("tap-at 640 100\ntouch-down 0 496 432\nframes 5\ntouch-up 0\nframes 1\n");
    // Four entries from before, one for the tap in the gap and one for the press held over five
    // frames.
    EXPECT_EQ(g_taps.size(), 6u);
    EXPECT_EQ(g_taps[4], "nothing");
    EXPECT_EQ(g_taps[5], "ButtonPlay");
}

}  // namespace
