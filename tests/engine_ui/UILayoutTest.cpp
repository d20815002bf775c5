// Canvas scaling and anchored layout at 16:9 and 4:3, nested scale, and the screen locator.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/automation/ScreenLocator.h"

namespace {

using eng::UIBox;
using eng::Vec2;

// The four edges are compared separately within a thousandth of a unit, so a failure shows whether
// a box was moved or resized.
void ExpectBox(const UIBox& got, const UIBox& want, const std::string& what) {
    EXPECT_NEAR(got.min.x, want.min.x, 1e-3f) << what;
    EXPECT_NEAR(got.min.y, want.min.y, 1e-3f) << what;
    EXPECT_NEAR(got.max.x, want.max.x, 1e-3f) << what;
    EXPECT_NEAR(got.max.y, want.max.y, 1e-3f) << what;
}

class UILayoutTest : public ui_test::UITest {};

TEST_F(UILayoutTest, CanvasScaleFollowsTheChosenSideOfTheReference) {
    // A match of 0 takes the width ratio to the 1280 x 720 reference and 1 the height ratio. In
    // between, the ratios blend geometrically: 2560 x 720 has ratios 2 and 1, and halfway gives
    // the square root of 2, not 1.5. The canvas size is the window divided by the scale.
    struct Case {
        int w, h;
        float match;
        float scale;
        Vec2 size;
    } cases[] = {
        {1280, 720, 0.5f, 1.0f, {1280, 720}},
        {1920, 1080, 0.5f, 1.5f, {1280, 720}},
        {1024, 768, 0.0f, 0.8f, {1280, 960}},          // keep the width: a taller canvas
        {1024, 768, 1.0f, 768.0f / 720, {960, 720}},   // keep the height: a narrower one
        {2560, 720, 0.5f, std::sqrt(2.0f), {2560 / std::sqrt(2.0f), 720 / std::sqrt(2.0f)}},
    };
    for (const Case& c : cases) {
        engine().SetWindowSize(c.w, c.h);
        canvas_->matchWidthOrHeight = c.match;
        std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match);
        // No frame runs after the window changes, so the scale must follow the current window and
        // match value as soon as it is asked for.
        EXPECT_NEAR(canvas_->scaleFactor(), c.scale, 1e-4f) << what;
        EXPECT_NEAR(canvas_->size().x, c.size.x, 1e-2f) << what;
        EXPECT_NEAR(canvas_->size().y, c.size.y, 1e-2f) << what;
    }
}

TEST_F(UILayoutTest, AnchorsHoldCornersEdgesAndCentresAt16To9And4To3) {
    // A 100 x 50 box 16 units in from the top-right corner, a bar stretched along the
    // bottom with 20-unit margins, and a centred 200 x 100 panel.
    auto* corner = Rect("Corner", nullptr, {1, 1}, {100, 50}, {-16, -16});
    auto* bar = Rect("Bar", nullptr, {0, 0}, {0, 0});
    // The pivot goes to the bottom edge before the bar is placed, so the height of 40 set last
    // grows upwards from the margin of 10. At scale 1 the bar covers 10 to 50.
    bar->pivot = {0.5f, 0};
    bar->Stretch({0, 0}, {1, 0}, {20, 10}, {20, 0});
    bar->sizeDelta.y = 40;
    auto* panel = Rect("Panel", nullptr, {0.5f, 0.5f}, {200, 100});

    // At 1280 x 720 the corner box ends 16 short of the right and top edges, at 1264 and 704, and
    // starts 100 and 50 before that. The factors 116 and 66 further down are these sizes plus the
    // margin.
    struct Case {
        int w, h;
        float match;
        UIBox corner, bar, panel;  // screen pixels
    } cases[] = {
        {1280, 720, 0.5f, {{1164, 654}, {1264, 704}}, {{20, 10}, {1260, 50}}, {{540, 310}, {740, 410}}},
        // 4:3 keeping the width: canvas 1280 x 960 at 0.8 pixels per unit.
        {1024, 768, 0.0f, {{931.2f, 715.2f}, {1011.2f, 755.2f}}, {{16, 8}, {1008, 40}}, {{432, 344}, {592, 424}}},
        // 4:3 keeping the height: canvas 960 x 720 at 16/15.
        {1024, 768, 1.0f,
         {{1024 - 116 * 16.0f / 15, 768 - 66 * 16.0f / 15}, {1024 - 16 * 16.0f / 15, 768 - 16 * 16.0f / 15}},
         {{20 * 16.0f / 15, 10 * 16.0f / 15}, {1024 - 20 * 16.0f / 15, 50 * 16.0f / 15}},
         {{512 - 100 * 16.0f / 15, 384 - 50 * 16.0f / 15}, {512 + 100 * 16.0f / 15, 384 + 50 * 16.0f / 15}}},
    };
    for (const Case& c : cases) {
        engine().SetWindowSize(c.w, c.h);
        canvas_->matchWidthOrHeight = c.match;
        std::string at = " at " + std::to_string(c.w) + "x" + std::to_string(c.h);
        ExpectBox(corner->ScreenBox(), c.corner, "corner" + at);
        ExpectBox(bar->ScreenBox(), c.bar, "bar" + at);
        ExpectBox(panel->ScreenBox(), c.panel, "panel" + at);
    }
}

TEST_F(UILayoutTest, ChildrenLayOutInTheirParentAndScaleWithIt) {
    auto* panel = Rect("Panel", nullptr, {0.5f, 0.5f}, {400, 200});
    auto* title = Rect("Title", &panel->gameObject(), {0.5f, 1}, {300, 40}, {0, -10});
    // The panel covers (440, 260) to (840, 460). The title hangs from the middle of its top edge,
    // so its own top is at 450 and its bottom at 410.
    ExpectBox(title->CanvasBox(), {{490, 410}, {790, 450}}, "title 10 below the panel's top edge");
    // Scaling the panel about its pivot (the screen centre) halves every distance to it.
    panel->gameObject().transform().SetLocalScale({0.5f, 0.5f, 1});
    // Before scaling, the title's edges lie 150 to either side of the centre and 50 and 90 above
    // it; halved, these are 75, 25 and 45.
    ExpectBox(title->CanvasBox(), {{640 - 75, 360 + 25}, {640 + 75, 360 + 45}}, "scaled with its parent");
    EXPECT_EQ(title->rectSize(), Vec2(300, 40)) << "its own size is unscaled";
}

TEST_F(UILayoutTest, ObjectsOutsideACanvasHaveNoPlacement) {
    auto* loose = scene().CreateObject("Loose")->AddComponent<eng::UIRect>();
    // Without a canvas among its parents a rectangle has no placement, so code that uses one has
    // to test for it first.
    EXPECT_FALSE(loose->placement());
    EXPECT_EQ(loose->canvas(), nullptr);
}

TEST_F(UILayoutTest, SetSizeWithCurrentAnchorsSetsTheWidthOfStretchedRects) {
    auto* panel = Rect("Panel", nullptr, {0.5f, 0.5f}, {400, 200});
    auto* row = Rect("Row", &panel->gameObject(), {0, 0.5f}, {0, 30});
    row->anchorMax = {1, 0.5f};
    // The row is anchored across the full 400 units of its parent, so its width is 400 plus
    // sizeDelta.x. Asking for 330 along axis 0 must therefore store -70.
    row->SetSizeWithCurrentAnchors(0, 330);
    EXPECT_FLOAT_EQ(row->rectSize().x, 330);
    EXPECT_FLOAT_EQ(row->sizeDelta.x, -70);
}

TEST_F(UILayoutTest, TheScreenLocatorAnswersTheCentreOfUIRectangles) {
    engine().SetWindowSize(1024, 768);
    canvas_->matchWidthOrHeight = 0;
    // The offset places the button's lower-left corner at (100, 50), because the corner it is
    // anchored by also serves as its pivot. Half its size further on is the centre.
    auto* button = Rect("ButtonSend", nullptr, {0, 0}, {100, 50}, {100, 50});
    auto at = eng::ScreenLocator::Locate(button->gameObject());
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->x, 120, 1e-3f);  // canvas (150, 75) at 0.8 pixels per unit
    EXPECT_NEAR(at->y, 60, 1e-3f);
}

}  // namespace
