// Overlay buttons: which rectangle moves, slides, pushes, and the selected look.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIOutline.h"
#include "engine_ui/UITestSupport.h"
#include "ui/Button2D.h"
#include "ui/Button2DVector.h"

namespace {

// A button is built from a plate image, a glowing label and a marker, then driven by fixed frames
// while its label, target and look are checked. Show and Hide slide the label between its resting
// place and a point in the marker's direction, Push sets a target to lean towards, and Locked
// switches the selected look. Button2D::playLocked is shared by all buttons, so SetUp resets it. A
// sixteenth of a second is exact in binary, and four steps make one slide, so each step covers a
// quarter of the way and positions can be compared for equality.
constexpr float kStep = 1.0f / 16.0f;

class Button2DTest : public ui_test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Button2D::playLocked = false;
        eng::UIRect* b = Rect("Button", nullptr, {0.5f, 0.5f}, {200, 60}, {100, 100});
        image = Image("Plate", &b->gameObject(), {0.5f, 0.5f}, {200, 60});
        label = Rect("Text", &b->gameObject(), {0.5f, 0.5f}, {200, 60})->gameObject().AddComponent<eng::UILabel>();
        glow = label->gameObject().AddComponent<eng::UIOutline>();
        // Only the direction of the marker's position matters, not its length: three units down
        // still gives a slide that starts 200 units below.
        marker = Rect("Vector", &b->gameObject(), {0.5f, 0.5f}, {1, 1}, {0, -3});
        marker->gameObject().AddComponent<Button2DVector>();
        normal = std::make_shared<eng::Sprite>();
        pressed = std::make_shared<eng::Sprite>();
        button = b->gameObject().AddComponent<Button2D>();
        button->uiImage = image;
        button->uiText = label;
        button->uiTextGlow = glow;
        button->vector = marker;
        button->normalSpr = normal;
        button->pressedSpr = pressed;
        // Starts the scene last, once the button's references are set, so that whatever the button
        // does on starting finds them in place.
        engine().StartScene();
    }
    void Step(int n) {
        for (int i = 0; i < n; ++i) engine().Frame(kStep);
    }
    eng::Vec2 labelPos() const { return label->gameObject().GetComponent<eng::UIRect>()->anchoredPosition; }
    eng::Vec2 imagePos() const { return image->gameObject().GetComponent<eng::UIRect>()->anchoredPosition; }
    float labelScale() const { return label->transform().localScale().x; }

    eng::UIImage* image = nullptr;
    eng::UILabel* label = nullptr;
    eng::UIOutline* glow = nullptr;
    eng::UIRect* marker = nullptr;
    std::shared_ptr<eng::Sprite> normal, pressed;
    Button2D* button = nullptr;
};

TEST_F(Button2DTest, TheLabelMovesAndTheImageStays) {
    // The Button2D component sits on the parent, yet the rectangle it moves is the label's.
    EXPECT_EQ(button->uiRect.get(), label->gameObject().GetComponent<eng::UIRect>());
    button->Show();
    Step(1);
    // The slide runs from (0, -200) to (0, 0), and one step covers a quarter of it, 50 units.
    EXPECT_EQ(labelPos(), (eng::Vec2{0, -150}));
    EXPECT_EQ(imagePos(), (eng::Vec2{0, 0}));
}

TEST_F(Button2DTest, ShowAndHideRunByNameAndAnyOtherNameIsReported) {
    EXPECT_TRUE(button->Call("Hide"));
    Step(1);
    EXPECT_NE(labelPos(), (eng::Vec2{0, 0})) << "hiding";
    EXPECT_TRUE(button->Call("Show"));
    Step(1);
    EXPECT_EQ(labelPos(), (eng::Vec2{0, -150})) << "showing from the fixed offset point";
    // Names are matched with their case, and a name that is not found returns false.
    EXPECT_FALSE(button->Call("show"));
    // Empties the log so that the last entry checked below comes from the Invoke, not from the
    // failed Call above.
    eng::Log::Clear();
    // Invoke reports nothing to its caller. The name is looked up when the call falls due, so a
    // frame has to pass before the message appears.
    button->Invoke("Shove", 0);
    Step(1);
    ASSERT_FALSE(eng::Log::Lines().empty());
    EXPECT_NE(eng::Log::Lines().back().find("no operation named Shove on Button2D"), std::string::npos)
        << eng::Log::Lines().back();
}

TEST_F(Button2DTest, AShowAfterAHideStartsAtTheFixedOffsetPoint) {
    button->Hide();
    Step(1);
    // A quarter of the way out, from (0, 0) towards (0, -200).
    EXPECT_EQ(labelPos(), (eng::Vec2{0, -50}));
    button->Show();
    Step(1);
    // Starting from where the hide had got to, (0, -50), the first step would have reached (0,
    // -37.5).
    EXPECT_EQ(labelPos(), (eng::Vec2{0, -150})) << "from 200 below, not from where the hide got to";
    Step(4);
    EXPECT_FALSE(button->action);
    EXPECT_EQ(labelPos(), (eng::Vec2{0, 0}));
}

// The slide starts from the marker's direction at the slide's distance from the button's
// middle, not from the label's own resting place: a label that rests off the middle still
// comes in from the same point as its neighbours.
TEST_F(Button2DTest, AShowStartsFromTheMarkersPointWhereverTheLabelRests) {
    label->gameObject().GetComponent<eng::UIRect>()->anchoredPosition = {30, 20};
    // The resting place is recorded once and then reused; clearing the flag makes the button
    // record it again, now at (30, 20).
    button->isInit = false;  // rest there, as a button built that way would
    button->Show();
    Step(1);
    // In x, 0 + 30/4 = 7.5; in y, -200 + 220/4 = -145.
    EXPECT_EQ(labelPos(), (eng::Vec2{7.5f, -145})) << "a quarter of the way from (0, -200) to (30, 20)";
    Step(4);
    EXPECT_FALSE(button->action);
    EXPECT_EQ(labelPos(), (eng::Vec2{30, 20}));
}

TEST_F(Button2DTest, PushLeansOnlyWhenAllowedAndNeverDuringASlide) {
    struct Case {
        const char* what;
        bool playLocked;
        bool sliding;
        bool push;
        eng::Vec3 target;
    };
    const Case cases[] = {
        {"push without playLocked", false, false, true, {0, 0, 0}},
        {"push during a slide", true, true, true, {0, 0, 0}},
        {"push allowed", true, false, true, {0, -100, 0}},
        {"release outside a slide", false, false, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        button->targetPos = {};
        Button2D::playLocked = c.playLocked;
        // Sets the flag by hand to stand for a running slide; no frames pass in this loop, so only
        // Push can change the target.
        button->action = c.sliding;
        button->Push(c.push);
        // An allowed push leans 100 units in the marker's direction, half the distance of a slide.
        EXPECT_EQ(button->targetPos, c.target) << c.what;
        // The pushed state follows the call even when the lean is withheld, so it must not be read
        // as "the button is leaning".
        EXPECT_EQ(button->pushed(), c.push) << c.what;
        button->action = false;
    }
    // Once leaning, a release heads back to rest.
    Button2D::playLocked = true;
    button->Push(true);
    button->Push(false);
    EXPECT_EQ(button->targetPos, (eng::Vec3{0, 0, 0}));
}

TEST_F(Button2DTest, LockedShowsTheSelectedLookAndGrowsTo1Point2) {
    button->SetState(true);
    EXPECT_EQ(button->maxScale, (eng::Vec3{1, 1, 1})) << "not locked: nothing changes";
    button->Locked(true);
    EXPECT_EQ(image->sprite, pressed);
    EXPECT_TRUE(glow->enabled());
    EXPECT_FLOAT_EQ(label->color.a, 1.0f);
    Step(1);
    // 1 + (1.2 - 1) / 5 = 1.04.
    EXPECT_NEAR(labelScale(), 1.04f, 1e-5) << "a fifth of the way each frame";
    // Each frame leaves four fifths of the gap, so the scale approaches 1.2 without quite landing
    // on it; after 41 frames about 0.00002 is left, well inside the tolerance.
    Step(40);
    EXPECT_NEAR(labelScale(), 1.2f, 1e-3);
    // Hiding also releases the lock: the normal sprite returns, the glow goes off and the label
    // fades to 0.6 at once, while the scale shrinks back over the following frames.
    button->Hide();
    EXPECT_FALSE(button->locked);
    EXPECT_EQ(image->sprite, normal);
    EXPECT_FALSE(glow->enabled());
    EXPECT_FLOAT_EQ(label->color.a, 0.6f);
    Step(40);
    EXPECT_NEAR(labelScale(), 1.0f, 1e-3);
}

// The switch is static, so hiding one button stops the push lean of all the others until
// PlayLocked(true) is called again.
TEST_F(Button2DTest, HidingAnyButtonClearsTheSharedPushSwitch) {
    button->PlayLocked(true);
    button->Hide();
    EXPECT_FALSE(Button2D::playLocked);
}

}  // namespace
