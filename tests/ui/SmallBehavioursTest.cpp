// The step angle of the busy indicator, the 4:3 fit and the sorting-layer table.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "profile/Sys.h"
#include "support/TestEngine.h"
#include "ui/LoadIndicator.h"
#include "ui/ScreenRatio.h"
#include "ui/SortingLayer.h"

namespace {

TEST(StepAngle, SnapsToWholeStepsWithTiesToEven) {
    struct Case {
        float angle, step, expected;
    };
    const Case cases[] = {
        {-90, -45, -90},
        {-67.5f, -45, -90},  // 1.5 goes to 2
        {-22.5f, -45, 0},    // 0.5 goes to 0
        {-405, -45, -45},    // a whole turn taken off
        {-112.5f, -45, -90}, // 2.5 goes to 2
        {100, 45, 90},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Sys::StepAngle(c.angle, c.step), c.expected) << c.angle;
}

TEST(SortingLayer, NamesAndIds) {
    EXPECT_EQ(SortingLayer::NameToID("Middle"), 2);
    EXPECT_EQ(SortingLayer::NameToID("Foreground"), 3);
    EXPECT_EQ(SortingLayer::NameToID("Nowhere"), 0);
    EXPECT_EQ(SortingLayer::NameToID("Default"), 0);
    EXPECT_EQ(SortingLayer::IDToName(1), "Back");
    EXPECT_EQ(SortingLayer::IDToName(7), "");
}

class SmallBehaviours : public testing_support::EngineTest {};

TEST_F(SmallBehaviours, ScreenRatioFitsOnlyNarrowScreens) {
    struct Case {
        float w, h;
        bool applies;
    };
    const Case cases[] = {{1024, 768, true}, {2048, 1536, true}, {1280, 800, false}, {1280, 720, false}};
    for (const Case& c : cases) {
        auto* fit = scene().CreateObject("Root")->AddComponent<ScreenRatio>();
        EXPECT_EQ(fit->Apply(c.w, c.h), c.applies) << c.w << "x" << c.h;
        eng::Vec3 s = fit->transform().localScale();
        EXPECT_FLOAT_EQ(s.x, c.applies ? 0.86f : 1.0f);
        EXPECT_FLOAT_EQ(fit->transform().localPosition().y, c.applies ? -0.78f : 0.0f);
    }
}

// Degrees in [0, 360), however the rotation reports them.
float Wrapped(float z) {
    float w = std::fmod(z, 360.0f);
    return w < 0 ? w + 360.0f : w;
}

TEST_F(SmallBehaviours, LoadIndicatorJumpsClockwiseAndStopsWithTheGameClock) {
    auto* spinner = scene().CreateObject("Spinner")->AddComponent<LoadIndicator>();
    engine().StartScene();
    struct Case {
        int frames;     // total frames at 60 a second
        float degrees;  // clockwise steps of 45, wrapped
    };
    // 8/60 s is 1.33 steps (one step: -45); 20/60 s is 3.33 (-135); 50/60 s is 8.33 steps,
    // a whole turn brought back to 0.
    const Case cases[] = {{8, 315}, {20, 225}, {50, 0}};
    int done = 0;
    for (const Case& c : cases) {
        Frames(c.frames - done);
        done = c.frames;
        EXPECT_NEAR(Wrapped(spinner->transform().localEulerAngles().z), c.degrees, 1e-2) << c.frames;
    }
    float before = spinner->transform().localEulerAngles().z;
    eng::Time::SetTimeScale(0);
    Frames(30);
    EXPECT_FLOAT_EQ(spinner->transform().localEulerAngles().z, before);
    eng::Time::SetTimeScale(1);
}

}  // namespace
