// The UI overlay: quads with texture coordinates cut by clips, placed and cached text pictures.
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/text/Utf8.h"
#include "engine/ui/UIRenderOverlay.h"
#include "engine/ui/UITextLayout.h"
#include "engine/ui/UITextMetrics.h"

namespace {

using eng::UIBox;
using eng::UIDrawCommand;
using eng::Vec2;

// Draws every character as a cell half an em wide and a line an em tall.
class FakeRasterizer : public eng::TextRasterizer {
public:
    // These two let the tests see how often a picture was really made and how many lines the text
    // was broken into.
    int calls = 0;
    int lastLines = 0;
    // The size follows from the character count alone, so positions can be worked out without a
    // font: "abcd" at 20 pixels gives 40 x 20, and the longest line sets the width.
    std::optional<eng::art::Image> Rasterize(const std::vector<eng::TextLine>& lines,
                                             const eng::TextStyle& style) override {
        ++calls;
        lastLines = static_cast<int>(lines.size());
        size_t widest = 0;
        for (const auto& l : lines) {
            size_t n = 0;
            // Decoding first counts characters; the byte length would make non-ASCII text too
            // wide.
            for (const auto& r : l.runs) n += eng::Utf8::Decode(r.text).size();
            widest = std::max(widest, n);
        }
        // Text without characters has no picture, so no image of zero width is made.
        if (widest == 0) return std::nullopt;
        return eng::art::Image(static_cast<int>(widest) * style.pixelSize / 2,
                               static_cast<int>(lines.size()) * style.pixelSize);
    }
};

class UIRenderOverlayTest : public ::testing::Test {
protected:
    static constexpr int kH = 720;
    // Screen pixels (y up) to frame pixels (y down), as the render system maps them.
    void Draw() {
        // Clearing first makes the quad count that of the latest draw alone, which matters to
        // tests that draw several times. The matrix then maps y to 720 - y.
        out_.Clear();
        eng::RenderContext ctx{&out_, eng::Affine2D{1, 0, 0, -1, 0, static_cast<float>(kH)}, &text_, {}};
        overlay_.DrawOverlay(ctx, 1280, kH);
    }
    UIDrawCommand Quad(UIBox box) {
        UIDrawCommand c;
        c.box = box;
        // The sprite is the right half of the 128 x 32 texture, so an uncut quad runs from 0.5 to
        // 1 in u and from 0 to 1 in v. A mix-up with the whole texture would show.
        c.sprite = eng::Sprite::Create(texture_, {64, 0, 64, 32});
        return c;
    }
    UIDrawCommand Text(const char* text, UIBox box, eng::UITextAlign align) {
        UIDrawCommand c;
        c.kind = UIDrawCommand::Kind::Text;
        c.box = box;
        c.text = text;
        c.fontSize = 20;
        c.align = align;
        return c;
    }
    // The frame-pixel box and texture rectangle of the n-th quad.
    struct Drawn {
        float left, top, right, bottom, u0, v0, u1, v1;
    };
    // Relies on four vertices per quad, with the bottom-left corner first and the top-right one
    // third; those two give the full rectangle. There is no range check, so assert the quad count
    // before calling this.
    Drawn QuadAt(size_t n) const {
        const auto& v = out_.vertices();
        const auto& bl = v[n * 4], &tr = v[n * 4 + 2];
        return {bl.x, tr.y, tr.x, bl.y, bl.u, tr.v, tr.u, bl.v};
    }
    size_t quads() const { return out_.vertices().size() / 4; }

    std::shared_ptr<eng::Texture> texture_ = eng::Texture::Create(eng::art::Image(128, 32), "atlas");
    FakeRasterizer text_;
    eng::UIDrawList list_;
    // The overlay reads the list through this reference, so tests change list_ and simply draw
    // again. The list must be declared before the overlay to outlive it.
    eng::UIRenderOverlay overlay_{list_};
    eng::DrawList out_;
};

TEST_F(UIRenderOverlayTest, ABoxBecomesAQuadOfItsSpriteInFramePixels) {
    list_.commands.push_back(Quad({{100, 600}, {300, 700}}));
    Draw();
    ASSERT_EQ(quads(), 1u);
    Drawn q = QuadAt(0);
    EXPECT_FLOAT_EQ(q.left, 100);
    EXPECT_FLOAT_EQ(q.right, 300);
    EXPECT_FLOAT_EQ(q.top, 20) << "y flips: 700 up is 20 down";
    EXPECT_FLOAT_EQ(q.bottom, 120);
    EXPECT_FLOAT_EQ(q.u0, 0.5f);
    EXPECT_FLOAT_EQ(q.u1, 1.0f);
    EXPECT_FLOAT_EQ(q.v0, 0.0f);
    EXPECT_FLOAT_EQ(q.v1, 1.0f);
    EXPECT_EQ(out_.batches()[0].texture, texture_.get());
}

TEST_F(UIRenderOverlayTest, ClipsCutTheQuadAndItsTextureRectangle) {
    // In the second case the clip ends at x = 200, halfway across the box from 100 to 300, so u
    // stops at 0.75. It also cuts the top from 700 to 650, and as v runs downwards from the top
    // edge, v0 becomes 0.5.
    struct Case {
        UIBox clip;
        size_t quads;
        float u1, v0;  // right edge and top edge of what is shown
    } cases[] = {
        {{{0, 0}, {1280, 720}}, 1, 1.0f, 0.0f},
        {{{0, 0}, {200, 650}}, 1, 0.75f, 0.5f},  // left half, lower half
        {{{400, 0}, {500, 720}}, 0, 0, 0},       // beside the box
    };
    for (const Case& c : cases) {
        list_.commands = {Quad({{100, 600}, {300, 700}})};
        list_.commands[0].clip = c.clip;
        Draw();
        ASSERT_EQ(quads(), c.quads);
        // A box that is clipped away entirely leaves no vertices for QuadAt to read.
        if (!c.quads) continue;
        EXPECT_FLOAT_EQ(QuadAt(0).u1, c.u1);
        EXPECT_FLOAT_EQ(QuadAt(0).v0, c.v0);
        EXPECT_FLOAT_EQ(QuadAt(0).u0, 0.5f);
    }
}

TEST_F(UIRenderOverlayTest, TextPicturesArePlacedByAlignmentOnWholePixels) {
    // "abcd" at 20 px is 40 x 20; the box is 200 x 100 at (100, 100).
    struct Case {
        eng::UITextAlign align;
        float left, bottom;  // screen pixels, y up
    } cases[] = {
        {eng::UITextAlign::UpperLeft, 100, 180},
        {eng::UITextAlign::MiddleCenter, 180, 140},
        {eng::UITextAlign::LowerRight, 260, 100},
        {eng::UITextAlign::MiddleRight, 260, 140},
    };
    for (const Case& c : cases) {
        list_.commands = {Text("abcd", {{100, 100}, {300, 200}}, c.align)};
        Draw();
        ASSERT_EQ(quads(), 1u);
        EXPECT_FLOAT_EQ(QuadAt(0).left, c.left) << static_cast<int>(c.align);
        EXPECT_FLOAT_EQ(QuadAt(0).bottom, kH - c.bottom) << static_cast<int>(c.align);
        EXPECT_FLOAT_EQ(QuadAt(0).right - QuadAt(0).left, 40);
    }
}

TEST_F(UIRenderOverlayTest, AnOutlineDrawsFourOffsetCopiesBeneathTheText) {
    auto c = Text("ab", {{0, 0}, {100, 40}}, eng::UITextAlign::MiddleCenter);
    c.color = eng::Color::White();
    c.outline = true;
    c.outlineColor = {0, 0, 0, 0.5f};
    c.outlineDistance = {2, -2};
    list_.commands = {c};
    Draw();
    ASSERT_EQ(quads(), 5u);
    const auto& v = out_.vertices();
    // Quads 0 to 3 are the outline copies and quad 4 is the text, so vertex 0 belongs to an
    // outline and vertex 16 is the first of the text. White text tells it apart from the black
    // copies.
    EXPECT_EQ(v[0].a, eng::DrawList::ToByte(0.5f));
    EXPECT_EQ(v[4 * 4].r, 255) << "the text itself comes last";
    // Offsets are measured against the text quad, so the check does not depend on where the
    // alignment puts it. The first copy is 2 to the right and the fourth 2 to the left.
    EXPECT_FLOAT_EQ(QuadAt(0).left - QuadAt(4).left, 2);
    EXPECT_FLOAT_EQ(QuadAt(3).left - QuadAt(4).left, -2);
}

TEST_F(UIRenderOverlayTest, TextIsDrawnOncePerChangeAndForgottenWhenUnused) {
    list_.commands = {Text("Score", {{0, 0}, {200, 40}}, eng::UITextAlign::MiddleLeft)};
    Draw();
    Draw();
    // The second draw has to reuse the stored picture. Colour is no part of what identifies it,
    // while a single added character is.
    EXPECT_EQ(text_.calls, 1);
    list_.commands[0].color = {1, 0, 0, 0.3f};  // a fade or a tint draws no new picture
    Draw();
    EXPECT_EQ(text_.calls, 1);
    list_.commands[0].text = "Score!";
    Draw();
    EXPECT_EQ(text_.calls, 2);
    list_.commands.clear();
    // The loop draws one frame more than the keep limit. The list is empty, so unused pictures
    // must age and be dropped even when there is nothing to draw.
    for (long i = 0; i <= eng::UIRenderOverlay::kTextKeepFrames; ++i) Draw();
    EXPECT_EQ(overlay_.cachedTexts(), 0u);
}

TEST_F(UIRenderOverlayTest, WrappedLabelsBreakToTheirBoxWidth) {
    // The estimate measures "alpha " + "beta" well over 60 px at 20 px.
    auto c = Text("alpha beta gamma", {{0, 0}, {60, 100}}, eng::UITextAlign::UpperLeft);
    c.wrap = true;
    list_.commands = {c};
    Draw();
    // At 11 pixels a letter "alpha" takes 55 of the 60 pixels and fits, but adding "beta" would
    // need about 105. Each of the three words therefore gets a line of its own.
    EXPECT_EQ(text_.lastLines, 3);
}

TEST(UITextLayoutTest, BreaksAtSpacesAndBetweenCJKCharacters) {
    // The metrics are set globally, so a null here puts the built-in estimate in force and makes
    // the widths below independent of a font.
    eng::UITextMetrics::Set(nullptr);  // the estimate: 0.55 em a letter, 0.33 a space, 1 em CJK
    // "one two" measures 6 x 0.55 + 0.33 = 3.63 and fits in 4.5; with "three" it would be 6.71.
    // The space at a break gives way to the newline, a word wider than the line stays whole, and
    // five CJK characters at width 2 split into 2, 2 and 1.
    struct Case {
        const char* text;
        float width;  // in ems at size 1
        const char* wrapped;
    } cases[] = {
        {"one two three", 100, "one two three"},
        {"one two three", 4.5f, "one two\nthree"},
        {"one two three", 1, "one\ntwo\nthree"},
        {"unbreakable", 1, "unbreakable"},
        {"\u3053\u3093\u306b\u3061\u306f", 2, "\u3053\u3093\n\u306b\u3061\n\u306f"},
        {"ab\ncd", 100, "ab\ncd"},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::UITextLayout::Wrap(c.text, eng::FontFace::Sans, 1, c.width), c.wrapped) << c.text;
}

}  // namespace
