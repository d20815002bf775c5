// The test canvas drawn by the SDL device at 16:9 and 4:3: panel, title, buttons, Arabic, Japanese.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/render/RenderSystem.h"
#include "engine/sdl/SdlRenderDevice.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIOutline.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "support/TestEngine.h"

namespace {

using eng::Color;
using eng::Vec2;

// Renders one small test canvas through the SDL device at two window sizes and checks the
// resulting pixels. Take starts the render and UI systems, builds the canvas, runs two frames,
// reads the picture back and records the screen boxes the layout arrived at. The test body then
// samples the picture at points taken from those boxes, so drawing is checked against layout
// without a stored reference image. Frame and boxes have to come from the same run for that
// comparison to mean anything.
const Color kPanel = Color::FromBytes(38, 46, 64);
const Color kButton = Color::FromBytes(150, 96, 40);

struct Shot {
    eng::FramePixels frame;
    // Screen boxes (pixels, y up) of the parts, as the layout placed them.
    eng::UIBox panel, buttons[3], arabic, japanese, title;
};

// Offscreen by default; TW_UI_SHOT_WINDOW=1 draws in a window (run under Xvfb). With
// TW_UI_SHOT_DIR set, the frames are also written there as PNG files to look at.
class UIScreenshotTest : public testing_support::EngineTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    Shot Take(int w, int h) {
        eng::RenderDeviceOptions o;
        // Presence of the variable is what counts, so setting it to 0 opens a window too.
        o.mode = std::getenv("TW_UI_SHOT_WINDOW") ? eng::RenderDeviceOptions::Mode::Window
                                                  : eng::RenderDeviceOptions::Mode::Offscreen;
        o.width = w;
        o.height = h;
        o.vsync = false;
        auto device = eng::SdlRenderDevice::Create(o);
        // Asked before the device is moved into the render system. The empty Shot lets the test
        // body do the skipping, because GTEST_SKIP leaves just the function it is written in.
        if (!device->drawsFrames()) return {};
        // Set before the first frame, so the canvas is laid out for the same w x h that the device
        // draws.
        engine().SetWindowSize(w, h);
        auto* render = engine().AddSystem<eng::RenderSystem>(std::move(device));
        engine().AddSystem<eng::UISystem>();
        Shot s;
        Build(s);
        Frames(2);
        std::string error;
        // EXPECT and not ASSERT: the fatal macros return without a value, which a function
        // returning a Shot cannot do.
        EXPECT_TRUE(render->ReadFrame(s.frame, error)) << error;
        Save(*render, s.frame, "ui-canvas-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        Fill(s);
        return s;
    }

    // The pivot is fixed at the centre, so `pos` is the offset of the part's middle from the
    // anchor point, in canvas units.
    eng::UIRect* Add(const char* name, eng::GameObject* parent, Vec2 anchor, Vec2 size, Vec2 pos) {
        auto* o = scene().CreateObject(name, &parent->transform());
        auto* r = o->AddComponent<eng::UIRect>();
        r->Anchor(anchor, size, pos, Vec2{0.5f, 0.5f});
        return r;
    }
    eng::UILabel* Label(eng::GameObject* parent, const char* name, const char* text, Vec2 pos, float size) {
        // The box is 1.6 font sizes high: 70.4 units for the title at 44, 48 for a line at 30. Ink
        // later searches this box, so it must stay clear of the buttons.
        auto* l = Add(name, parent, {0.5f, 0.5f}, {520, size * 1.6f}, pos)->gameObject().AddComponent<eng::UILabel>();
        l->SetText(text);
        l->fontSize = size;
        return l;
    }
    void Build(Shot&) {
        auto* canvas = scene().CreateObject("Canvas");
        canvas->AddComponent<eng::UICanvas>();
        panel_ = Add("Panel", canvas, {0.5f, 0.5f}, {600, 560}, {0, 0});
        panel_->gameObject().AddComponent<eng::UIImage>()->color = kPanel;
        auto* p = &panel_->gameObject();
        title_ = Label(p, "Title", "Tarnwhistle", {0, 230}, 44);
        title_->gameObject().AddComponent<eng::UIOutline>()->effectColor = {1, 0.85f, 0.4f, 0.6f};
        const char* names[3] = {"Play", "Leaderboard", "Quit"};
        for (int i = 0; i < 3; ++i) {
            // Centres at 130, 40 and -50 with a height of 70 leave gaps of 20. The lowest button
            // ends at -85, clear of the Arabic line, whose box starts at -136.
            buttons_[i] = Add(names[i], p, {0.5f, 0.5f}, {320, 70}, {0, 130.0f - 90.0f * i});
            buttons_[i]->gameObject().AddComponent<eng::UIImage>()->color = kButton;
            auto* l = scene().CreateObject("Text", &buttons_[i]->transform());
            l->AddComponent<eng::UIRect>()->Stretch();
            auto* label = l->AddComponent<eng::UILabel>();
            label->SetText(names[i]);
            label->fontSize = 30;
        }
        // "Welcome to the maze, level 12" in Arabic, with a number inside the line.
        arabic_ = Label(p, "Arabic", "\u0645\u0631\u062d\u0628\u0627 \u0628\u0643 \u0641\u064a \u0627\u0644\u0645\u062a\u0627\u0647\u0629 12", {0, -160}, 30);
        // "Welcome to the maze" in Japanese.
        japanese_ = Label(p, "Japanese", "\u8ff7\u8def\u3078\u3088\u3046\u3053\u305d", {0, -220}, 30);
        japanese_->face = eng::FontFace::Cjk;
    }
    // Needs the frames to have run first, since the boxes are read from the finished layout.
    void Fill(Shot& s) {
        s.panel = panel_->ScreenBox();
        for (int i = 0; i < 3; ++i) s.buttons[i] = buttons_[i]->ScreenBox();
        s.arabic = arabic_->gameObject().GetComponent<eng::UIRect>()->ScreenBox();
        s.japanese = japanese_->gameObject().GetComponent<eng::UIRect>()->ScreenBox();
        s.title = title_->gameObject().GetComponent<eng::UIRect>()->ScreenBox();
    }
    static void Save(eng::RenderSystem& render, const eng::FramePixels& f, const std::string& name) {
        const char* dir = std::getenv("TW_UI_SHOT_DIR");
        if (!dir) return;
        std::vector<std::uint8_t> png;
        std::string error;
        // A failure returns from Save alone; Take carries on and the pixel checks still run.
        ASSERT_TRUE(render.EncodePng(f, png, error)) << error;
        // The temporary stream closes at the end of the statement. It creates the file but not the
        // directory, which must exist.
        std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    eng::UIRect* panel_ = nullptr;
    eng::UIRect* buttons_[3] = {};
    eng::UILabel* title_ = nullptr;
    eng::UILabel* arabic_ = nullptr;
    eng::UILabel* japanese_ = nullptr;
};

// The pixel at screen point p (y up).
Color At(const eng::FramePixels& f, Vec2 p) {
    // Screen y counts up while rows are stored from the top, hence the flip: y = 5 in a frame 720
    // high is row 714. There is no bounds check, so p must lie inside the frame.
    int x = static_cast<int>(p.x), y = f.height - 1 - static_cast<int>(p.y);
    const std::uint8_t* px = &f.rgb[(static_cast<size_t>(y) * f.width + x) * 3];
    return Color::FromBytes(px[0], px[1], px[2]);
}
bool Near(Color a, Color b) {
    // A tolerance of 0.02 lets a channel be off by 5 steps of 255 (0.0196) but not by 6. Alpha is
    // not compared.
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
}
// Pixels inside `box` that are far from `ground`: the glyphs drawn there.
int Ink(const eng::FramePixels& f, const eng::UIBox& box, Color ground) {
    // The box is taken in by about a pixel on each side to keep edge pixels out. Red alone
    // decides: on the panel (38/255 = 0.15) a pixel counts above 0.45, on a button (0.59) above
    // 0.89, so this finds light text on a darker ground.
    int n = 0;
    for (int y = static_cast<int>(box.min.y) + 1; y < static_cast<int>(box.max.y) - 1; ++y)
        for (int x = static_cast<int>(box.min.x) + 1; x < static_cast<int>(box.max.x) - 1; ++x)
            if (At(f, {static_cast<float>(x), static_cast<float>(y)}).r > ground.r + 0.3f) ++n;
    return n;
}

TEST_P(UIScreenshotTest, TheTestCanvasDrawsItsPartsWhereTheLayoutPutThem) {
    const auto [w, h] = GetParam();
    Shot s = Take(w, h);
    if (s.frame.rgb.empty()) GTEST_SKIP() << "no SDL renderer on this machine";
    ASSERT_EQ(s.frame.width, w);
    ASSERT_EQ(s.frame.height, h);
    EXPECT_NEAR(s.panel.center().x, w / 2.0f, 0.5f);
    EXPECT_NEAR(s.panel.center().y, h / 2.0f, 0.5f);
    EXPECT_TRUE(Near(At(s.frame, {5, 5}), Color::Black())) << "outside the panel";
    EXPECT_TRUE(Near(At(s.frame, {s.panel.min.x + 6, s.panel.min.y + 6}), kPanel));
    for (const auto& b : s.buttons) {
        // Read near the left edge and not at the centre, where a glyph could cover the face.
        EXPECT_TRUE(Near(At(s.frame, {b.min.x + 4, b.center().y}), kButton)) << "button face";
        EXPECT_GT(Ink(s.frame, b, kButton), 50) << "button label";
    }
    // The minimum counts show that something light was drawn in the box, not that the glyphs are
    // the right ones.
    EXPECT_GT(Ink(s.frame, s.title, kPanel), 200) << "title";
    EXPECT_GT(Ink(s.frame, s.arabic, kPanel), 200) << "Arabic label";
    EXPECT_GT(Ink(s.frame, s.japanese, kPanel), 200) << "Japanese label";
}

INSTANTIATE_TEST_SUITE_P(Aspects, UIScreenshotTest, ::testing::Values(std::pair{1280, 720}, std::pair{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
