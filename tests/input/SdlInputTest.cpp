// The SDL translation on synthetic events: coordinates, finger ids, keys and the sensor.
#include <gtest/gtest.h>

#include "SdlEvents.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/sdl/SdlInput.h"
#include "support/TestEngine.h"

namespace {

using eng::TouchPhase;
using eng::Vec2;
using namespace input_test;

// Checks how SdlInput turns SDL events into engine input: window points into game pixels, SDL
// finger ids into small ids, key codes into names and accelerometer data into tilt. Most tests
// send events straight to Handle, run a frame and read Input; the last goes through SDL's real
// queue with Pump. The translator keeps state between events, such as the window size, the ids in
// use and the orientation, so the order of the sends matters.
class SdlInputTest : public testing_support::EngineTest {
protected:
    void Send(const SDL_Event& e) { sdl.Handle(e, input()); }
    eng::SdlInput sdl;
};

TEST_F(SdlInputTest, MousePointsBecomePixelsFromTheBottomLeft) {
    struct Case {
        int windowW, windowH, pixelW, pixelH, x, y;
        Vec2 expect;
    };
    // The half that reaches the pixel centre is added before scaling: at two pixels a point, x is
    // (320 + 0.5) * 2 = 641 and y is 720 - (180 + 0.5) * 2 = 359.
    const Case cases[] = {
        {1280, 720, 1280, 720, 0, 0, {0.5f, 719.5f}},         // top-left pixel
        {1280, 720, 1280, 720, 1279, 719, {1279.5f, 0.5f}},   // bottom-right pixel
        {640, 360, 1280, 720, 320, 180, {641, 359}},          // a high-density screen: 2 pixels a point
    };
    for (const Case& c : cases) {
        sdl.SetWindowSize(c.windowW, c.windowH, c.pixelW, c.pixelH);
        Send(MouseButton(true, c.x, c.y));
        Frames(1);
        ASSERT_EQ(eng::Input::touchCount(), 1);
        EXPECT_EQ(eng::Input::GetTouch(0).position, c.expect);
        EXPECT_EQ(eng::Input::mousePosition(), c.expect);
        Send(MouseButton(false, c.x, c.y));
        // The first frame shows the touch as ended and the second removes it, so the next case
        // starts with none.
        Frames(2);
    }
}

TEST_F(SdlInputTest, OnATallWindowPointsCountFromTheGamesBand) {
    // 720 x 1280: the game is a 720 x 540 band 370 pixels above the window's bottom.
    engine().SetWindowSize(720, 1280);
    // The engine and the translator each need the new size: the first places the band, the second
    // converts the points.
    sdl.SetWindowSize(720, 1280, 720, 1280);
    Send(MouseButton(true, 360, 640));
    Frames(1);
    ASSERT_EQ(eng::Input::touchCount(), 1);
    // The band starts at (1280 - 540) / 2 = 370. The point lies 1280 - 640.5 = 639.5 above the
    // window's bottom, and so 269.5 above the band's.
    EXPECT_EQ(eng::Input::GetTouch(0).position, (Vec2{360.5f, 269.5f}));
    Send(MouseButton(false, 360, 640));
    Send(Finger(SDL_FINGERDOWN, 9, 0.25f, 0.75f));
    // Two frames again, so that the lifted mouse finger is gone and index 0 is the touch.
    Frames(2);
    ASSERT_EQ(eng::Input::touchCount(), 1);
    // Fingers are scaled by the whole window, then shifted: 0.25 * 720 = 180 across and 0.25 *
    // 1280 = 320 up. The result of -50 is below the band and is not clamped.
    EXPECT_EQ(eng::Input::GetTouch(0).position, (Vec2{180, 320 - 370}));
}

TEST_F(SdlInputTest, FingersTakeTheLowestFreeIdsAndTheMouseHoldsZero) {
    Send(MouseButton(true, 10, 10));
    Send(Finger(SDL_FINGERDOWN, 501, 0.25f, 0.5f));
    // A finger's y of 0 is the top edge, which becomes 720 counted from the bottom.
    Send(Finger(SDL_FINGERDOWN, 777, 0.75f, 0.0f));
    Frames(1);
    ASSERT_EQ(eng::Input::touchCount(), 3);
    EXPECT_EQ(eng::Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(eng::Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(eng::Input::GetTouch(1).position, (Vec2{320, 360}));
    EXPECT_EQ(eng::Input::GetTouch(2).fingerId, 2);
    EXPECT_EQ(eng::Input::GetTouch(2).position, (Vec2{960, 720}));

    // Finger 1 lifts; the next finger reuses its id. Motion of an unknown finger is ignored.
    Send(Finger(SDL_FINGERUP, 501, 0.25f, 0.5f));
    Send(Finger(SDL_FINGERMOTION, 999, 0.1f, 0.1f));
    Frames(1);
    EXPECT_EQ(eng::Input::GetTouch(1).phase, TouchPhase::Ended);
    // Id 1 is free again after the frame that showed its end. The new finger takes it but joins
    // the end of the list, so the touches read 0, 2, 1: the order is by arrival, not by id.
    Send(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    Send(Finger(SDL_FINGERMOTION, 777, 0.5f, 0.25f));
    Frames(1);
    ASSERT_EQ(eng::Input::touchCount(), 3);
    EXPECT_EQ(eng::Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(eng::Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(eng::Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(eng::Input::GetTouch(2).fingerId, 1);
    EXPECT_EQ(eng::Input::GetTouch(2).phase, TouchPhase::Began);
}

TEST_F(SdlInputTest, CopiesOfTouchesAsMouseEventsAndOfTheMouseAsTouchesAreDropped) {
    // SDL can report one tap both as a touch and as a mouse event, and marks the copy with a
    // special id. Taking both would make one tap count as two fingers.
    Send(MouseButton(true, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    Send(MouseMotion(20, 20, SDL_TOUCH_MOUSEID));
    Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    Send(MouseButton(true, 10, 10, SDL_BUTTON_RIGHT));  // only the left button is a finger
    Frames(1);
    EXPECT_EQ(eng::Input::touchCount(), 0);
    // A touch finger holding id 0 keeps the mouse from pressing a second finger 0.
    Send(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    // With the mouse up, the touch was given id 0. This press is ignored, so the position stays at
    // the finger's (640, 360) and doesn't jump to the corner.
    Send(MouseButton(true, 10, 10));
    Frames(1);
    ASSERT_EQ(eng::Input::touchCount(), 1);
    EXPECT_EQ(eng::Input::GetTouch(0).position, (Vec2{640, 360}));
}

TEST_F(SdlInputTest, KeysGetEngineNamesAndRepeatsAreNotPresses) {
    const std::pair<SDL_Keycode, const char*> names[] = {
        {SDLK_SPACE, "space"}, {SDLK_ESCAPE, "escape"}, {SDLK_AC_BACK, "escape"}, {SDLK_UP, "up"},
        {SDLK_DOWN, "down"},   {SDLK_LEFT, "left"},     {SDLK_RIGHT, "right"},    {SDLK_w, "w"},
        {SDLK_a, "a"},         {SDLK_7, "7"},           {SDLK_RETURN, "return"},  {SDLK_LSHIFT, "left shift"},
        {SDLK_F1, "f1"}};
    for (auto [sym, name] : names) EXPECT_EQ(eng::SdlInput::KeyName(sym), name);

    // Android's back button arrives as escape.
    Send(Key(true, SDLK_AC_BACK));
    Frames(1);
    EXPECT_TRUE(eng::Input::GetKeyDown("escape"));
    // A repeat leaves the key held but must not count as a new press, or holding back would fire
    // its action again and again.
    Send(Key(true, SDLK_AC_BACK, true));
    Frames(1);
    EXPECT_FALSE(eng::Input::GetKeyDown("escape"));
    EXPECT_TRUE(eng::Input::GetKey("escape"));
    Send(Key(false, SDLK_AC_BACK));
    Frames(1);
    EXPECT_TRUE(eng::Input::GetKeyUp("escape"));
    EXPECT_FALSE(eng::Input::GetKey("escape"));
}

TEST_F(SdlInputTest, AccelerometerReadingsBecomeGravityInGAlongTheScreen) {
    const float g = SDL_STANDARD_GRAVITY;
    using O = eng::SdlInput::Orientation;
    struct Case {
        O orientation;
        float data[3];
        eng::Vec3 expect;
    };
    // At rest an accelerometer reads the push against gravity, so the values are divided by g and
    // negated: lying flat, +g on z becomes -1. The axes are then turned with the screen, which is
    // why in landscape 0.5 g on the device's y gives a tilt of 0.5 in x.
    const Case cases[] = {
        {O::Portrait, {0, 0, g}, {0, 0, -1}},            // flat on a table, face up
        {O::Portrait, {0, g, 0}, {0, -1, 0}},            // held upright
        {O::Portrait, {-0.5f * g, 0, 0}, {0.5f, 0, 0}},  // right edge lowered: tilt right
        {O::Landscape, {0, 0.5f * g, 0}, {0.5f, 0, 0}},  // turned with the right side up
        {O::LandscapeFlipped, {0, -0.5f * g, 0}, {0.5f, 0, 0}},
        {O::PortraitFlipped, {0.5f * g, 0, 0}, {0.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        eng::Vec3 a = eng::SdlInput::AccelerationInG(c.data, c.orientation);
        EXPECT_NEAR(a.x, c.expect.x, 1e-6f);
        EXPECT_NEAR(a.y, c.expect.y, 1e-6f);
        EXPECT_NEAR(a.z, c.expect.z, 1e-6f);
    }

    sdl.SetAccelerometerId(3);
    // If this zero reading were taken, the sensor would win over the keys and the tilt check below
    // would fail.
    Send(Sensor(4, 0, 0, 0));  // another sensor: not the tilt
    Frames(1);
    input().KeyDown("right");
    Frames(1);
    EXPECT_NEAR(eng::Input::acceleration().x, eng::InputSystem::kKeyTilt, 1e-6f);
    Send(Sensor(3, -0.1f * g, 0.2f * g, 0));
    Frames(1);
    // A real sensor wins over the keys.
    EXPECT_NEAR(eng::Input::acceleration().x, 0.1f, 1e-6f);
    EXPECT_NEAR(eng::Input::acceleration().y, -0.2f, 1e-6f);

    SDL_Event turn{};
    turn.type = SDL_DISPLAYEVENT;
    turn.display.event = SDL_DISPLAYEVENT_ORIENTATION;
    // The turn is remembered for later readings. The next one has only a y part, which in portrait
    // would leave x at 0.
    turn.display.data1 = SDL_ORIENTATION_LANDSCAPE;
    Send(turn);
    Send(Sensor(3, 0, 0.5f * g, 0));
    Frames(1);
    EXPECT_NEAR(eng::Input::acceleration().x, 0.5f, 1e-6f);
}

TEST_F(SdlInputTest, LosingTheFocusReleasesFingersAndKeys) {
    Send(MouseButton(true, 100, 100));
    Send(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
    Send(Key(true, SDLK_LEFT));
    Frames(1);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(focus);
    Frames(1);
    // Released fingers stay listed for this one frame, so behaviours still get to see them end.
    ASSERT_EQ(eng::Input::touchCount(), 2);
    EXPECT_EQ(eng::Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(eng::Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_FALSE(eng::Input::GetKey("left"));
    // No sensor has reported in this test, so any tilt left here would come from the arrow key.
    EXPECT_EQ(eng::Input::acceleration().x, 0);
    // The next press starts afresh at finger 0.
    Send(MouseButton(true, 100, 100));
    Frames(1);
    ASSERT_EQ(eng::Input::touchCount(), 1);
    EXPECT_EQ(eng::Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(SdlInputTest, PumpDrainsTheQueueAndPassesOnWhatIsNotInput) {
    // Pushing and polling need SDL's event subsystem; the quit call at the end balances this one.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Events already waiting in the queue would otherwise turn up in passedOn.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event press = MouseButton(true, 10, 709);
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    for (SDL_Event* e : {&press, &user, &quit}) ASSERT_EQ(SDL_PushEvent(e), 1) << SDL_GetError();

    std::vector<Uint32> passedOn;
    // The mouse press is consumed as input. The quit event is both handed on and noted by
    // Application, so the callback needn't request the quit itself.
    sdl.Pump(input(), [&](const SDL_Event& e) { passedOn.push_back(e.type); });
    Frames(1);
    EXPECT_EQ(passedOn, (std::vector<Uint32>{SDL_USEREVENT, SDL_QUIT}));
    EXPECT_TRUE(eng::Application::quitRequested());
    ASSERT_EQ(eng::Input::touchCount(), 1);
    EXPECT_EQ(eng::Input::GetTouch(0).position, (Vec2{10.5f, 10.5f}));
    // The quit request is static and would outlast this test, so it is cleared for those that
    // follow.
    eng::Application::ResetQuit();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
