// Orthographic camera: screen and world conversions at 16:9 and 4:3, children, turns.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/GameArea.h"

using namespace eng;
using testing_support::RenderTest;

namespace {
// Checks how the camera maps world points to screen and frame pixels and back, and how a tall
// window is cut to a band. Tests set a window size or move the camera, then compare converted
// points with positions worked out by hand. Screen y grows upwards from the bottom, frame y
// downwards from the top. ExpectNear compares x and y only, so a wrong z goes unnoticed.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}
}  // namespace

TEST_F(RenderTest, CameraConvertsAtBothAspects) {
    struct Case {
        int w, h;
        float aspect;
        Vec3 world, screen;
    };
    // The camera's half-height of 5 makes the height 10 units, so 720 pixels give 72 per unit. The
    // point (1, 0.5) then lands at 640 + 72 = 712 and 360 + 36 = 396.
    const Case cases[] = {
        {1280, 720, 16.0f / 9, {0, 0, 0}, {640, 360, 0}},
        {1280, 720, 16.0f / 9, {-80.0f / 9, -5, 0}, {0, 0, 0}},     // bottom-left corner
        {1280, 720, 16.0f / 9, {80.0f / 9, 5, 0}, {1280, 720, 0}},  // top-right corner
        {1280, 720, 16.0f / 9, {1, 0.5f, 0}, {712, 396, 0}},        // 72 pixels per unit
        {1024, 768, 4.0f / 3, {-20.0f / 3, 5, 0}, {0, 768, 0}},     // top-left corner
        {1024, 768, 4.0f / 3, {2, -1, 0}, {665.6f, 307.2f, 0}},     // 76.8 pixels per unit
    };
    Camera* cam = MakeCamera(5);
    for (const Case& c : cases) {
        // The camera is made once, so its aspect has to follow each new window size.
        engine().SetWindowSize(c.w, c.h);
        EXPECT_NEAR(cam->aspect(), c.aspect, 1e-5f);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
        // The device's frame runs from the top-left corner down.
        Vec2 f = cam->WorldToFrame(c.w, c.h).Apply(c.world.xy());
        EXPECT_NEAR(f.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(f.y, c.h - c.screen.y, 1e-3f);
        Vec2 back = cam->FrameToWorld(c.w, c.h).Apply(f);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    }
}

TEST_F(RenderTest, CameraFollowsItsPositionAndTurn) {
    Camera* cam = MakeCamera(5);
    cam->transform().SetLocalPosition({3, 2, -10});
    ExpectNear(cam->WorldToScreenPoint({3, 2, 0}), {640, 360, 0});
    // Turned a quarter anticlockwise, the camera's right is world up.
    cam->transform().SetLocalEulerAngles({0, 0, 90});
    // The point is one unit above the camera, which the turn makes one unit to its right: 640 + 72
    // = 712.
    ExpectNear(cam->WorldToScreenPoint({3, 3, 0}), {712, 360, 0});
    Vec2 f = cam->WorldToFrame(1280, 720).Apply({3, 3});
    EXPECT_NEAR(f.x, 712, 1e-3f);
    EXPECT_NEAR(f.y, 360, 1e-3f);
    Vec2 lo, hi;
    cam->ViewBounds(1280, 720, lo, hi);  // the turned view is 10 wide and 17.8 tall in the world
    EXPECT_NEAR(hi.x - lo.x, 10, 1e-3f);
    EXPECT_NEAR(hi.y - lo.y, 160.0f / 9, 1e-3f);
}

TEST_F(RenderTest, ChildrenOfTheCameraKeepTheirScreenPlace) {
    Camera* cam = MakeCamera(5);
    GameObject* pad = scene().CreateObject("control", &cam->transform());
    const float w = 5 * cam->aspect();
    // Two units from the right and bottom edges are 2 * 72 = 144 pixels. The local z of 10 cancels
    // the camera's -10.
    pad->transform().SetLocalPosition({w - 2, 2 - 5, 10});  // bottom right, 2 units in
    for (Vec3 camPos : {Vec3{0, 0, -10}, Vec3{-7.5f, 12.5f, -10}}) {
        cam->transform().SetLocalPosition(camPos);
        ExpectNear(cam->WorldToScreenPoint(pad->transform().position()), {1280 - 144, 144, 0});
    }
}

TEST_F(RenderTest, FrameSizeFromTheDeviceReachesTheEngine) {
    MakeCamera();
    device_->Resize(1024, 768);
    // Only the device was resized; the engine takes over the new size while it runs a frame.
    Frames(1);
    EXPECT_EQ(engine().screenWidth(), 1024);
    EXPECT_EQ(engine().screenHeight(), 768);
    EXPECT_NEAR(Camera::main()->aspect(), 4.0f / 3, 1e-6f);
}

// A window at least 4:3 wide is used whole. A narrower one keeps its width and gets three quarters
// of it as height, centred: 720x1280 gives 540 high at (1280 - 540) / 2 = 370. For 1000x751 the
// spare pixel is halved and cut down to an offset of 0.
TEST(GameAreaTest, AWindowNarrowerThanFourByThreeGetsABandWithBars) {
    struct Case {
        int w, h;
        GameArea area;
    } cases[] = {
        {1280, 720, {0, 0, 1280, 720}}, {1024, 768, {0, 0, 1024, 768}}, {2560, 720, {0, 0, 2560, 720}},
        {720, 1280, {0, 370, 720, 540}}, {600, 800, {0, 175, 600, 450}}, {1000, 751, {0, 0, 1000, 750}},
        {64, 16384, {0, 8168, 64, 48}},
    };
    for (const auto& c : cases) {
        GameArea a = GameArea::For(c.w, c.h);
        EXPECT_EQ(a.x, c.area.x) << c.w << "x" << c.h;
        EXPECT_EQ(a.y, c.area.y) << c.w << "x" << c.h;
        EXPECT_EQ(a.width, c.area.width) << c.w << "x" << c.h;
        EXPECT_EQ(a.height, c.area.height) << c.w << "x" << c.h;
    }
}

TEST_F(RenderTest, OnATallWindowCameraAndScreenPointsMeasureTheBand) {
    Camera* cam = MakeCamera(5);
    engine().SetWindowSize(720, 1280);
    // The engine reports the band's size, not the window's, so all conversions below use 540 / 10
    // = 54 pixels per unit.
    EXPECT_EQ(engine().screenWidth(), 720);
    EXPECT_EQ(engine().screenHeight(), 540);
    EXPECT_NEAR(cam->aspect(), 4.0f / 3, 1e-5f);
    ExpectNear(cam->WorldToScreenPoint({-20.0f / 3, 5, 0}), {0, 540, 0});
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {360, 270, 0});
    ExpectNear(cam->ScreenToWorldPoint({720, 0, 0}), {20.0f / 3, -5, 0});
    // Window y 640 less the band's offset of 370 gives 270, the band's middle.
    EXPECT_EQ(engine().screenArea().FromWindow({360, 640}), (Vec2{360, 270}));
}
