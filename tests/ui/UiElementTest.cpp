// Slides, fades and the delayed switch-off of overlay elements, on the real-time clock.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/UICanvasGroup.h"
#include "engine_ui/UITestSupport.h"
#include "ui/Button2DVector.h"
#include "ui/UiElement.h"

namespace {

// Frames of 1/16 s: exact in binary, so 0.25 s is exactly four frames and each slide
// frame advances the slide by exactly a quarter.
constexpr float kStep = 1.0f / 16.0f;

class UiElementTest : public ui_test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        rect = Rect("Element", nullptr, {0.5f, 0.5f}, {100, 50}, {10, 20});
        group = rect->gameObject().AddComponent<eng::UICanvasGroup>();
        marker = Rect("Vector", &rect->gameObject(), {0.5f, 0.5f}, {1, 1}, {0, -5});
        marker->gameObject().AddComponent<Button2DVector>();
        element = rect->gameObject().AddComponent<UiElement>();
        element->vector = marker;
        engine().StartScene();
    }
    void Step(int n) {
        for (int i = 0; i < n; ++i) engine().Frame(kStep);
    }
    eng::Vec2 pos() const { return rect->anchoredPosition; }

    eng::UIRect* rect = nullptr;
    eng::UIRect* marker = nullptr;
    eng::UICanvasGroup* group = nullptr;
    UiElement* element = nullptr;
};

TEST_F(UiElementTest, SlidesInFromTheMarkerSideAndStopsAtRest) {
    element->Show();
    Step(1);
    EXPECT_EQ(pos(), (eng::Vec2{10, -130})) << "a quarter of the way from 200 below";
    Step(3);
    EXPECT_EQ(pos(), (eng::Vec2{10, 20}));
    EXPECT_TRUE(element->action) << "t reached 1 exactly; it clears only once past it";
    Step(1);
    EXPECT_FALSE(element->action);
    EXPECT_EQ(pos(), (eng::Vec2{10, 20}));
}

TEST_F(UiElementTest, HideStartsWhereTheElementIsAndShowJumpsToTheOffsetPoint) {
    struct Case {
        const char* what;
        bool firstShow;   // else the element starts with a hide
        int framesBetween;
        bool thenShow;
        eng::Vec2 afterOneFrame;
    };
    const Case cases[] = {
        // A hide half-way through a show slides out from the half-way point (-80).
        {"hide during show", true, 2, false, {10, -105}},
        // A show half-way through a hide jumps to 200 below, wherever the hide was.
        {"show right after hide", false, 2, true, {10, -130}},
        {"show after a finished hide", false, 5, true, {10, -130}},
    };
    for (const Case& c : cases) {
        rect->anchoredPosition = {10, 20};
        if (c.firstShow) element->Show();
        else element->Hide();
        Step(c.framesBetween);
        if (c.thenShow) element->Show();
        else element->Hide();
        Step(1);
        EXPECT_EQ(pos(), c.afterOneFrame) << c.what;
    }
}

TEST_F(UiElementTest, WithoutAMarkerItSnapsToRest) {
    element->vector = {};
    rect->anchoredPosition = {300, 300};
    element->Show();
    Step(1);
    EXPECT_EQ(pos(), (eng::Vec2{10, 20})) << "the rest point captured at creation";
}

TEST_F(UiElementTest, FadesReachTheirEndOnTheLastFrameAndFinishOneFrameLater) {
    struct Case {
        float alpha;
        float values[4];  // after frames 1..4 of a 0.25 s fade
    };
    const Case cases[] = {
        {1.0f, {0.25f, 0.5f, 0.75f, 1.0f}},
        {0.0f, {0.75f, 0.5f, 0.25f, 0.0f}},
        {0.8f, {0.25f, 0.5f, 0.75f, 0.8f}},  // runs from 0 to 1, then is set to 0.8
        {0.3f, {0.75f, 0.5f, 0.25f, 0.3f}},  // below one half: from 1 to 0
    };
    for (const Case& c : cases) {
        group->alpha = 0.4f;  // the present opacity does not matter
        eng::RoutineHandle h = element->StartCoroutine(element->CanvasGroupAlpha(c.alpha, 0.25f));
        EXPECT_FLOAT_EQ(group->alpha, c.alpha < 0.5f ? 1.0f : 0.0f) << c.alpha;
        for (int f = 0; f < 4; ++f) {
            Step(1);
            EXPECT_FLOAT_EQ(group->alpha, c.values[f]) << "alpha " << c.alpha << " frame " << f + 1;
            EXPECT_TRUE(h.running());
        }
        Step(1);
        EXPECT_FALSE(h.running()) << c.alpha;
        EXPECT_FLOAT_EQ(group->alpha, c.alpha);
    }
}

TEST_F(UiElementTest, DisableDelayNeverSwitchesOffInItsFirstFrame) {
    struct Case {
        float delay;
        int framesActive;  // frames after the start that still see the object active
    };
    const Case cases[] = {{0.0f, 1}, {0.25f, 5}};
    for (const Case& c : cases) {
        element->gameObject().SetActive(true);
        element->DisableDelayUI(c.delay);
        EXPECT_TRUE(element->gameObject().activeSelf());
        Step(c.framesActive);
        EXPECT_TRUE(element->gameObject().activeSelf()) << c.delay;
        Step(1);
        EXPECT_FALSE(element->gameObject().activeSelf()) << c.delay;
    }
}

TEST_F(UiElementTest, FreezeInputSwitchesOnAtOnceAndOffAfterTheDelay) {
    element->gameObject().SetActive(false);
    element->StartCoroutine(element->FreezeInput(0.25f));
    EXPECT_TRUE(element->gameObject().activeSelf());
    Step(6);
    EXPECT_FALSE(element->gameObject().activeSelf());
}

TEST_F(UiElementTest, APausedGameDoesNotSlowTheAnimations) {
    eng::Time::SetTimeScale(0);
    element->Show();
    eng::RoutineHandle fade = element->StartCoroutine(element->CanvasGroupAlpha(1, 0.25f));
    Step(5);
    EXPECT_FALSE(element->action);
    EXPECT_EQ(pos(), (eng::Vec2{10, 20}));
    EXPECT_FALSE(fade.running());
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    element->DisableDelayUI(0.25f);
    Step(6);
    EXPECT_FALSE(element->gameObject().activeSelf());
    eng::Time::SetTimeScale(1);
}

}  // namespace
