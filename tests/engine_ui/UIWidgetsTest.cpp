// Drawing order and opacity, labels and outlines, fitters, text fields and scroll lists.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/core/Time.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvasGroup.h"
#include "engine/ui/UIContentSizeFitter.h"
#include "engine/ui/UIInputDispatcher.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIOutline.h"
#include "engine/ui/UIScrollList.h"
#include "engine/ui/UITextField.h"
#include "engine/ui/UITextMetrics.h"

namespace {

using eng::UIDrawCommand;
using eng::Vec2;

// Checks the UI widgets without a renderer, by reading the list of draw commands that the UI
// system produces. A test builds objects under the fixture's canvas, runs a frame and looks
// commands up by sprite name or label text, which is why the sprites here carry a name and no
// texture. Text is measured by a fixed rule installed in SetUp and removed in TearDown, so
// expected widths can be worked out by hand. The scroll list tests add a dispatcher and feed
// pointer input frame by frame, then read the content's position, the clip rectangles or a
// button's click count.
std::shared_ptr<eng::Sprite> Spr(const std::string& name) { return eng::Sprite::Create(nullptr, {}, {0.5f, 0.5f}, 100, name); }
// A text command is named by its text, an image by its sprite. An image without a sprite yields an
// empty name and cannot be found by its object's name.
std::string NameOf(const UIDrawCommand& c) {
    return c.kind == UIDrawCommand::Kind::Text ? c.text : (c.sprite ? c.sprite->name : std::string());
}

// Measures every character as `em` times the size, so widths are easy to reason about.
class FixedMetrics : public eng::UITextMetrics {
public:
    float LineWidth(std::string_view utf8, eng::FontFace, float size) const override {
        // Counts bytes, not characters, and ignores the face: "Player" at size 20 is 6 * 0.5 * 20
        // = 60 wide, while a kana of three UTF-8 bytes counts three times.
        return static_cast<float>(utf8.size()) * 0.5f * size;
    }
};

class UIWidgetsTest : public ui_test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The metrics are set for the whole process, so TearDown has to take them out again or
        // later tests would measure with them.
        eng::UITextMetrics::Set(std::make_shared<FixedMetrics>());
    }
    void TearDown() override {
        eng::UITextMetrics::Set(nullptr);
        UITest::TearDown();
    }
    eng::UILabel* Label(const char* name, eng::GameObject* parent, const char* text) {
        // The 200 x 40 box and the font size of 20 are the base of the numbers expected in the
        // tests below.
        auto* r = Rect(name, parent, {0.5f, 0.5f}, {200, 40});
        auto* l = r->gameObject().AddComponent<eng::UILabel>();
        l->SetText(text);
        l->fontSize = 20;
        return l;
    }
    // The command list is renewed by running a frame, so changes to widgets show up in Find only
    // after this call.
    const eng::UIDrawList& Drawn() {
        Frames(1);
        return ui_->drawList();
    }
    // Returns the first match, so names must be unique within a test. The pointer leads into the
    // list itself: look it up again after another frame.
    const UIDrawCommand* Find(const std::string& spriteOrText) {
        for (const auto& c : ui_->drawList().commands)
            if (NameOf(c) == spriteOrText) return &c;
        return nullptr;
    }
};

TEST_F(UIWidgetsTest, DrawingFollowsChildOrderParentsFirst) {
    auto* panel = Image("Panel", nullptr, {0.5f, 0.5f}, {400, 300});
    panel->sprite = Spr("panel");
    auto* a = Image("A", &panel->gameObject(), {0.5f, 0.5f}, {10, 10});
    a->sprite = Spr("a");
    // The grandchild tells depth-first order from level order: "a1" has to come before its
    // parent's sibling "b", not after it.
    Image("A1", &a->gameObject(), {0.5f, 0.5f}, {5, 5})->sprite = Spr("a1");
    Image("B", &panel->gameObject(), {0.5f, 0.5f}, {10, 10})->sprite = Spr("b");
    Label("Title", &panel->gameObject(), "Title");
    std::vector<std::string> order;
    for (const auto& c : Drawn().commands) order.push_back(NameOf(c));
    EXPECT_EQ(order, (std::vector<std::string>{"panel", "a", "a1", "b", "Title"}));
}

TEST_F(UIWidgetsTest, GroupOpacityReachesEveryChildAndMultiplies) {
    auto* panel = Image("Panel", nullptr, {0.5f, 0.5f}, {400, 300});
    panel->sprite = Spr("panel");
    auto* row = Image("Row", &panel->gameObject(), {0.5f, 0.5f}, {100, 30});
    row->sprite = Spr("row");
    row->color = {1, 1, 1, 0.5f};
    auto* label = Label("Text", &row->gameObject(), "Score");
    label->color = {0.4f, 0.95f, 0.36f, 0.6f};
    auto* group = panel->gameObject().AddComponent<eng::UICanvasGroup>();

    struct Case {
        float panelAlpha;
        float rowAlpha;  // a second group on the row, or -1 for none
    } cases[] = {{1, -1}, {0.5f, -1}, {0, -1}, {0.5f, 0.5f}};
    // The order of the cases matters. The row's group, once added, stays, so a case without one
    // (-1) placed after the last would still be dimmed by it.
    for (const Case& c : cases) {
        group->alpha = c.panelAlpha;
        auto* rowGroup = row->gameObject().GetComponent<eng::UICanvasGroup>();
        if (c.rowAlpha >= 0 && !rowGroup) rowGroup = row->gameObject().AddComponent<eng::UICanvasGroup>();
        if (rowGroup) rowGroup->alpha = c.rowAlpha;
        Drawn();
        float rowFactor = c.rowAlpha >= 0 ? c.rowAlpha : 1;
        std::string what = "panel group " + std::to_string(c.panelAlpha);
        // This holds for an opacity of 0 as well: the commands are still issued, with alpha 0.
        ASSERT_TRUE(Find("panel") && Find("row") && Find("Score")) << what;
        EXPECT_FLOAT_EQ(Find("panel")->color.a, c.panelAlpha) << what;
        // The row's own alpha of 0.5 is a further factor. In the last case that gives 0.5 * 0.5 *
        // 0.5 = 0.125, and 0.6 * 0.5 * 0.5 = 0.15 for the text.
        EXPECT_FLOAT_EQ(Find("row")->color.a, 0.5f * c.panelAlpha * rowFactor) << what;
        EXPECT_FLOAT_EQ(Find("Score")->color.a, 0.6f * c.panelAlpha * rowFactor) << what;
        EXPECT_FLOAT_EQ(Find("Score")->color.g, 0.95f) << "colour kept";
    }
}

TEST_F(UIWidgetsTest, InactiveObjectsAndDisabledGraphicsDrawNothing) {
    auto* panel = Image("Panel", nullptr, {0.5f, 0.5f}, {400, 300});
    panel->sprite = Spr("panel");
    Image("Child", &panel->gameObject(), {0.5f, 0.5f}, {10, 10})->sprite = Spr("child");
    // Disabling the image removes just its own drawing and the child stays; deactivating the
    // object further down removes the whole branch.
    panel->SetEnabled(false);
    Drawn();
    EXPECT_FALSE(Find("panel"));
    EXPECT_TRUE(Find("child"));
    panel->gameObject().SetActive(false);
    EXPECT_TRUE(Drawn().commands.empty());
}

TEST_F(UIWidgetsTest, LabelsDrawAtTheScreenSizeWithTheirOutline) {
    engine().SetWindowSize(1920, 1080);  // 1.5 pixels per unit
    auto* label = Label("Name", nullptr, "Player");
    label->alignment = eng::UITextAlign::MiddleLeft;
    label->face = eng::FontFace::Cjk;
    Drawn();
    const UIDrawCommand* c = Find("Player");
    ASSERT_TRUE(c);
    // Commands are in pixels, widgets in canvas units: font size 20 * 1.5 = 30, and below, box
    // width 200 * 1.5 = 300.
    EXPECT_FLOAT_EQ(c->fontSize, 30);
    EXPECT_FALSE(c->outline);
    EXPECT_EQ(c->face, eng::FontFace::Cjk);
    EXPECT_EQ(c->align, eng::UITextAlign::MiddleLeft);
    EXPECT_FLOAT_EQ(c->box.width(), 300);

    auto* glow = label->gameObject().AddComponent<eng::UIOutline>();
    glow->effectColor = {1, 1, 0.5f, 0.8f};
    glow->effectDistance = {2, -2};
    Drawn();
    ASSERT_TRUE(Find("Player"));
    EXPECT_TRUE(Find("Player")->outline);
    // The outline offset is scaled like the text: 2 * 1.5 = 3.
    EXPECT_FLOAT_EQ(Find("Player")->outlineDistance.x, 3);
    glow->SetEnabled(false);  // the selected look switches the glow off again
    Drawn();
    EXPECT_FALSE(Find("Player")->outline);
}

TEST_F(UIWidgetsTest, PreferredWidthMeasuresTheLongestLine) {
    auto* label = Label("L", nullptr, "abcd\nab");
    // The longer line "abcd" decides: 4 * 0.5 * 20 = 40. The line break and "ab" add nothing to
    // the width, but the second line counts in the height.
    EXPECT_FLOAT_EQ(label->preferredWidth(), 4 * 0.5f * 20);
    EXPECT_FLOAT_EQ(label->preferredHeight(), 2 * 20 * eng::UILabel::kLineSpacing);
    label->SetText("");
    EXPECT_FLOAT_EQ(label->preferredWidth(), 0);
}

TEST_F(UIWidgetsTest, TheEstimateWithoutFontsCountsCJKWider) {
    // Removes FixedMetrics, which would make the kana wider merely through their six bytes against
    // two, and so falls back on the built-in estimate.
    eng::UITextMetrics::Set(nullptr);
    float latin = eng::UITextMetrics::Get().LineWidth("ab", eng::FontFace::Sans, 10);
    float kana = eng::UITextMetrics::Get().LineWidth("\u3053\u3093", eng::FontFace::Cjk, 10);
    EXPECT_GT(latin, 0);
    EXPECT_GT(kana, latin);
}

TEST_F(UIWidgetsTest, TheFitterSizesToPreferredOrMinimumWidth) {
    auto* label = Label("NameLabel", nullptr, "Player");
    auto* fitter = label->gameObject().AddComponent<eng::UIContentSizeFitter>();
    auto* rect = label->gameObject().GetComponent<eng::UIRect>();
    struct Case {
        eng::UIContentSizeFitter::FitMode mode;
        const char* text;
        float width;
    } cases[] = {
        {eng::UIContentSizeFitter::FitMode::PreferredSize, "Player", 60},
        {eng::UIContentSizeFitter::FitMode::PreferredSize, "", 0},
        {eng::UIContentSizeFitter::FitMode::MinSize, "Player", 0},
    };
    for (const Case& c : cases) {
        fitter->horizontalFit = c.mode;
        label->SetText(c.text);
        Frames(1);  // fitted by the UI system before drawing
        // "Player" prefers 6 * 0.5 * 20 = 60. An empty text shrinks the rectangle to 0, and
        // MinSize gives 0 whatever the text.
        EXPECT_FLOAT_EQ(rect->rectSize().x, c.width) << c.text;
        EXPECT_FLOAT_EQ(rect->rectSize().y, 40) << "height untouched";
    }
    // The last case left the mode at MinSize, so it is set back. Apply then fits without a frame:
    // 10 * 0.5 * 20 = 100.
    fitter->horizontalFit = eng::UIContentSizeFitter::FitMode::PreferredSize;
    label->SetText("abcdefghij");
    fitter->Apply();
    EXPECT_FLOAT_EQ(rect->rectSize().x, 100) << "at once";
}

TEST_F(UIWidgetsTest, ATextFieldShowsItsTextInItsLabel) {
    auto* field = Rect("InputField", nullptr, {0.5f, 0.5f}, {300, 50})->gameObject().AddComponent<eng::UITextField>();
    auto* label = Label("Text", &field->gameObject(), "");
    // No link from field to label is set up here; the field reaches the label on its child by
    // itself, and within SetText, before any frame.
    field->SetText("ANN");
    EXPECT_EQ(label->text(), "ANN");
    EXPECT_EQ(field->text(), "ANN");
}

TEST_F(UIWidgetsTest, ImagesAreAnimatableVisuals) {
    auto* img = Image("Picture", nullptr, {0.5f, 0.5f}, {10, 10});
    img->frames = {Spr("shift_off"), Spr("shift_on")};
    eng::AnimatedVisual& v = *img;
    v.SetAnimatedColor({0.5f, 0.5f, 0.5f, 0.25f});
    EXPECT_FLOAT_EQ(img->color.a, 0.25f);
    // Index 1 is the last of the two frames. Index 2 is refused through the return value.
    EXPECT_TRUE(v.SetAnimatedFrame(1));
    EXPECT_EQ(img->sprite->name, "shift_on");
    EXPECT_FALSE(v.SetAnimatedFrame(2));
}

class UIScrollListTest : public UIWidgetsTest {
protected:
    void SetUp() override {
        UIWidgetsTest::SetUp();
        scene().CreateObject("EventSystem")->AddComponent<eng::UIInputDispatcher>();
        // A 300 x 200 view over a 300 x 500 column of rows, top aligned.
        auto* view = Image("Scroll", nullptr, {0.5f, 0.5f}, {300, 200});
        list_ = view->gameObject().AddComponent<eng::UIScrollList>();
        // Anchor and pivot are both at the top centre, so y = 0 is the top-aligned position and
        // scrolling down raises y, up to 500 - 200 = 300.
        content_ = Rect("Content", &view->gameObject(), {0.5f, 1}, {300, 500});
        list_->content = content_;
        for (int i = 0; i < 10; ++i) {
            auto* row = Image("Row", &content_->gameObject(), {0.5f, 1}, {300, 50}, {0, -50.0f * i});
            row->sprite = Spr("row" + std::to_string(i));
        }
    }
    // Drags the pointer from `from` by `by` pixels over `frames` frames and lets go.
    void Drag(Vec2 from, Vec2 by, int frames) {
        input().FingerDown(0, from);
        // A frame follows each input step, so press, moves and release are handled one after the
        // other.
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            // Equal steps that end exactly at `from + by`: 120 pixels over 6 frames are 20 per
            // frame. `frames` must be at least 1, or the pointer never moves.
            input().FingerMove(0, from + by * (static_cast<float>(i) / frames));
            Frames(1);
        }
        input().FingerUp(0);
        Frames(1);
    }
    eng::UIScrollList* list_ = nullptr;
    eng::UIRect* content_ = nullptr;
};

TEST_F(UIScrollListTest, DraggingMovesTheContentWithinItsBounds) {
    Drag({640, 360}, {0, 120}, 6);
    EXPECT_GT(content_->anchoredPosition.y, 100);
    // Gives the glide after release time to run out before the limit of 300 is checked.
    Frames(120);
    EXPECT_LE(content_->anchoredPosition.y, 300) << "the last row stops at the bottom of the view";
    // 500 pixels a frame, far beyond the 300 there are to scroll, so the result depends on the
    // limit and not on the length of the drag.
    Drag({640, 360}, {0, -2000}, 4);
    Frames(5);
    EXPECT_FLOAT_EQ(content_->anchoredPosition.y, 0) << "the first row stops at the top";
}

TEST_F(UIScrollListTest, ItGlidesAfterReleaseOnTheRealClockUntilStopMovement) {
    // Stops scaled time. Movement after the release must then come from unscaled time.
    eng::Time::SetTimeScale(0);
    Drag({640, 300}, {0, 60}, 3);
    ASSERT_GT(list_->velocity.y, 0);
    float released = content_->anchoredPosition.y;
    Frames(2);
    EXPECT_GT(content_->anchoredPosition.y, released) << "glides while the game is paused";
    list_->StopMovement();
    float stopped = content_->anchoredPosition.y;
    Frames(10);
    EXPECT_FLOAT_EQ(content_->anchoredPosition.y, stopped);
    // The scale is static and would carry over into later tests.
    eng::Time::SetTimeScale(1);
}

TEST_F(UIScrollListTest, ItClipsItsRowsToItsRectangle) {
    Drawn();
    const UIDrawCommand* first = Find("row0");
    const UIDrawCommand* hidden = Find("row9");
    ASSERT_TRUE(first && hidden);
    ASSERT_TRUE(first->clip);
    // The view is 200 high and centred in a window 720 high: 360 - 100 = 260 and 360 + 100 = 460.
    EXPECT_FLOAT_EQ(first->clip->min.y, 260);
    EXPECT_FLOAT_EQ(first->clip->max.y, 460);
    // Row 9 starts 450 below the top at 460 and so ends up at y = 10 and lower. It is still in the
    // list: rows outside the view keep their command and rely on the clip.
    EXPECT_LT(hidden->box.max.y, hidden->clip->min.y) << "the tenth row lies below the view";
    EXPECT_FALSE(Find("Scroll") && Find("Scroll")->clip);
}

TEST_F(UIScrollListTest, ADragIsNoClickOnTheRowItStartedOn) {
    auto* row = content_->gameObject().transform().GetChild(0);
    auto* b = row->gameObject().AddComponent<eng::UIButton>();
    // The row moves up along with the pointer, so the release can land on the row that was
    // pressed. Being over the same button must not be enough for a click.
    Drag(row->gameObject().GetComponent<eng::UIRect>()->ScreenBox().center(), {0, 40}, 4);
    EXPECT_EQ(b->clickCount(), 0);
}

}  // namespace
