// The SDL back end without a display: the offscreen software frame, light multiply,
// PNG encoding, and text drawn with the Debian fonts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/text/FontLocator.h"
#include "engine/sdl/SdlAssetFileAccess.h"
#include "engine/sdl/SdlRenderDevice.h"
#include "engine/sdl/SdlTextRasterizer.h"
#include "support/TestEngine.h"

using namespace eng;

namespace {

// Tests get the device through the RenderDevice interface, so they check what a renderer can rely
// on; option fields not set here keep their defaults.
std::unique_ptr<RenderDevice> Offscreen(int w, int h) {
    RenderDeviceOptions o;
    o.mode = RenderDeviceOptions::Mode::Offscreen;
    o.width = w;
    o.height = h;
    return SdlRenderDevice::Create(o);
}

// Rows run from the top with three bytes per pixel: in a 64 pixel wide frame, (2, 2) starts at
// byte (2 * 64 + 2) * 3 = 390. The frame must have been read successfully and x and y must lie
// inside it. The cast keeps the product in size_t.
std::array<int, 3> PixelAt(const FramePixels& f, int x, int y) {
    const std::uint8_t* p = &f.rgb[(static_cast<size_t>(y) * f.width + x) * 3];
    return {p[0], p[1], p[2]};
}

// Alpha coverage summed over a text picture: zero means nothing was drawn.
long Coverage(const art::Image& img) {
    long sum = 0;
    // A fully opaque pixel adds 255, so a sum of 255 * 40 is the ink of forty solid pixels.
    for (const auto& p : img.pixels()) sum += p.a;
    return sum;
}

class SdlOffscreen : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
};

}  // namespace

TEST_F(SdlOffscreen, DrawsBatchesAndMultipliesByTheLightMap) {
    auto dev = Offscreen(64, 32);
    ASSERT_TRUE(dev->drawsFrames());
    EXPECT_EQ(dev->Name(), "software (offscreen)");
    auto tex = Texture::Create(art::Image(2, 2, {255, 255, 255, 255}), "white", FilterMode::Point);
    DrawList list;
    // Corners go bottom-left, bottom-right, top-right, top-left in frame pixels with y downwards.
    // The first takes the lower texture coordinates and the third the upper ones.
    const Vec2 left[4] = {{0, 32}, {32, 32}, {32, 0}, {0, 0}};
    list.AddQuad(tex.get(), BlendMode::Alpha, left, {0, 0}, {1, 1}, {1, 0, 0, 1});
    const Vec2 right[4] = {{32, 32}, {64, 32}, {64, 0}, {32, 0}};
    // Without a texture the quad is filled with its plain colour.
    list.AddQuad(nullptr, BlendMode::Alpha, right, {0, 0}, {1, 1}, {0, 0, 1, 1});

    // The two quads cover the whole frame, so any green that is left over would show a gap in
    // them.
    dev->BeginFrame({0, 1, 0, 1});
    dev->Draw(list);
    LightMap map;  // 8 x 4 texels of 8 pixels: dark on the left half, lit on the right
    // The light must fill texel (6, 2), whose centre is at world (6.5, 1.5), about 1.6 from the
    // light. At strength 4 a falloff of 0.125 is enough: 0.125 * 4 + 0.5 reaches full white.
    std::vector<LightSample> lights{{{6, 0}, 3, Color::White(), 4}};
    // Texel (0, 0) has its centre at world (0.5, 3.5), beyond the light's radius of 3, so it keeps
    // the unlit level 1 - 0.5 = 0.5 and turns red 255 into about 128.
    map.Build(8, 4, {{0, 4}, {1, 0}, {0, -1}}, lights, 0.5f);
    // The multiply acts on what is already drawn, so it comes after Draw and before EndFrame; the
    // frame is read once it has ended.
    dev->MultiplyLightMap(map, 8);
    dev->EndFrame();

    FramePixels frame;
    std::string error;
    ASSERT_TRUE(dev->ReadFrame(frame, error)) << error;
    ASSERT_EQ(frame.width, 64);
    ASSERT_EQ(frame.rgb.size(), 64u * 32 * 3);
    auto dark = PixelAt(frame, 2, 2);     // red, multiplied by 0.5
    EXPECT_NEAR(dark[0], 128, 3);
    EXPECT_EQ(dark[1], 0);
    auto lit = PixelAt(frame, 52, 20);    // blue under the light, mid-texel
    EXPECT_EQ(lit[2], 255);
    EXPECT_EQ(lit[0], 0);
}

TEST_F(SdlOffscreen, TexelsLandWhereTheirCoordinatesSay) {
    // Eight texels told apart by red; the frame is 128 pixels wide.
    art::Image img(8, 2);
    // Red is 32 times the column, so a pixel's red names the texel it came from, as long as point
    // filtering mixes no neighbours.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 2; ++y) img.Set(x, y, {static_cast<std::uint8_t>(x * 32), 0, 0, 255});
    auto tex = Texture::Create(img, "ramp", FilterMode::Point);
    auto dev = Offscreen(128, 16);
    struct Case {
        const char* what;
        float left, right;  // quad edges in frame pixels
        float u0, u1;
        // Each pair is a pixel column and the texel expected there, mostly picked just beside a
        // texel's edge, where a small shift would show.
        std::vector<std::pair<int, int>> pixelToTexel;
    };
    // The whole texture gives each texel 128 / 8 = 16 pixels, so column 15 is texel 0 and 17 is
    // texel 1. The atlas region spans texels 2 to 5 at 32 pixels each. Past the frame a texel is
    // 1128 / 8 = 141 pixels wide: column 0 lies 500 pixels in, within texel 3, and texel 4 starts
    // at 4 * 141 - 500 = 64.
    const Case cases[] = {
        {"whole texture", 0, 128, 0, 1, {{1, 0}, {15, 0}, {17, 1}, {111, 6}, {113, 7}, {127, 7}}},
        {"atlas region", 0, 128, 0.25f, 0.75f, {{1, 2}, {31, 2}, {33, 3}, {97, 5}, {127, 5}}},
        {"last texels", 0, 128, 0.5f, 1, {{1, 4}, {33, 5}, {127, 7}}},
        // A backdrop much larger than the frame: 8 texels over 1128 pixels.
        {"past the frame", -500, 628, 0, 1, {{0, 3}, {63, 3}, {65, 4}, {127, 4}}},
    };
    for (const Case& c : cases) {
        DrawList list;
        const Vec2 q[4] = {{c.left, 16}, {c.right, 16}, {c.right, 0}, {c.left, 0}};
        list.AddQuad(tex.get(), BlendMode::Alpha, q, {c.u0, 0}, {c.u1, 1}, Color::White());
        dev->BeginFrame(Color::Black());
        dev->Draw(list);
        dev->EndFrame();
        FramePixels f;
        std::string error;
        ASSERT_TRUE(dev->ReadFrame(f, error)) << error;
        for (auto [x, texel] : c.pixelToTexel) EXPECT_EQ(PixelAt(f, x, 8)[0], texel * 32) << c.what << " at x " << x;
    }
}

TEST_F(SdlOffscreen, ChangedTexturePixelsShowAfterApply) {
    auto dev = Offscreen(8, 8);
    auto tex = Texture::Create(art::Image(1, 1, {255, 0, 0, 255}), "swatch", FilterMode::Point);
    const Vec2 all[4] = {{0, 8}, {8, 8}, {8, 0}, {0, 0}};
    // Each call draws the texture over the full frame and reads the middle pixel, so a new list
    // and frame cannot hide a stale texture copy.
    auto drawAndRead = [&] {
        DrawList list;
        list.AddQuad(tex.get(), BlendMode::Alpha, all, {0, 0}, {1, 1}, Color::White());
        dev->BeginFrame(Color::Black());
        dev->Draw(list);
        dev->EndFrame();
        FramePixels f;
        std::string error;
        EXPECT_TRUE(dev->ReadFrame(f, error)) << error;
        return PixelAt(f, 4, 4);
    };
    EXPECT_EQ(drawAndRead(), (std::array<int, 3>{255, 0, 0}));
    // The edit changes the picture in memory; the device goes on drawing the pixels it has until
    // Apply announces the change.
    tex->EditImage().Set(0, 0, {0, 255, 0, 255});
    EXPECT_EQ(drawAndRead()[0], 255);  // not applied yet: the uploaded copy is drawn
    tex->Apply();
    EXPECT_EQ(drawAndRead(), (std::array<int, 3>{0, 255, 0}));
}

TEST_F(SdlOffscreen, EncodesTwentyFourBitRgbPng) {
    auto dev = Offscreen(16, 8);
    FramePixels frame;
    std::string error;
    EXPECT_FALSE(dev->ReadFrame(frame, error));  // nothing drawn yet
    dev->BeginFrame({0.2f, 0.4f, 0.6f, 1});
    dev->EndFrame();
    ASSERT_TRUE(dev->ReadFrame(frame, error)) << error;
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(dev->EncodePng(frame, png, error)) << error;
    // The signature takes 8 bytes and the IHDR chunk 25 (length, type, 13 bytes of data,
    // checksum), so a longer file has something after its header.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    // PNG stores sizes as four bytes, highest first: width at 16 to 19, height at 20 to 23. Sizes
    // below 256 show in the last byte alone.
    EXPECT_EQ(png[19], 16);  // width
    EXPECT_EQ(png[23], 8);   // height
    EXPECT_EQ(png[24], 8);   // bits per channel
    EXPECT_EQ(png[25], 2);   // colour type 2: RGB without alpha
    // A 16 x 8 frame needs 384 bytes; with 383 the encoder must refuse rather than read past the
    // end.
    FramePixels bad = frame;
    bad.rgb.pop_back();
    EXPECT_FALSE(dev->EncodePng(bad, png, error));
}

TEST_F(SdlOffscreen, ShapesEveryLanguageWithTheRightFont) {
    auto dev = Offscreen(8, 8);
    TextRasterizer* text = dev->textRasterizer();
    ASSERT_NE(text, nullptr);
    TextStyle style;
    style.pixelSize = 32;
    const char* samples[] = {"Level", "Уровень", "第3关", "レベル", "레벨", "المستوى"};
    for (const char* s : samples) {
        auto img = text->Rasterize(TextItemizer::Itemize(s), style);
        ASSERT_TRUE(img) << s;
        EXPECT_GT(Coverage(*img), 0) << s;
        // Coverage shows that something was drawn; the height shows that the picture has the room
        // of a full line at 32 pixels.
        EXPECT_GT(img->height(), 30) << s;
    }
    // Joined Arabic is narrower than its letters drawn apart: shaping happened.
    auto joined = text->Rasterize(TextItemizer::Itemize("سسسس"), style);
    // Spaces keep the letters from joining. The three of them are measured on their own below and
    // taken off, which leaves the width of four separate letters.
    auto apart = text->Rasterize(TextItemizer::Itemize("س س س س"), style);
    auto spaces = text->Rasterize(TextItemizer::Itemize("   "), style);
    ASSERT_TRUE(joined && apart && spaces);
    EXPECT_LT(joined->width(), apart->width() - spaces->width());
    // Two lines stack; the empty text draws nothing.
    auto two = text->Rasterize(TextItemizer::Itemize("a\nb"), style);
    auto one = text->Rasterize(TextItemizer::Itemize("a"), style);
    ASSERT_TRUE(two && one);
    // The second line must add most of a line's height at size 32, not just a few pixels.
    EXPECT_GT(two->height(), one->height() + 25);
    // Empty text gives no picture at all, so callers must test the result before using it.
    EXPECT_FALSE(text->Rasterize(TextItemizer::Itemize(""), style));
}

TEST_F(SdlOffscreen, FontsComeFromResourcesFirstThenDebianPaths) {
    testing_support::TempFolder res;
    // The search path and the font lookup are shared by the whole process, so the old path is kept
    // to be put back for later tests.
    auto saved = Resources::SearchPath();
    FontLocator::Reset();
    auto debian = FontLocator::Locate(FontFace::Cjk);
    ASSERT_TRUE(debian);
    // With no font among the resources, the lookup falls back to the Debian package's file, which
    // must be installed for this test.
    EXPECT_EQ(debian->path, FontLocator::CandidatesFor(FontFace::Cjk).packagePath);

    std::filesystem::create_directories(res.path() + "/fonts");
    // The file is copied under the name looked for in a resource folder; copy_file throws if the
    // package font is missing.
    std::filesystem::copy_file(FontLocator::CandidatesFor(FontFace::Sans).packagePath,
                               res.path() + "/fonts/DejaVuSans.ttf");
    Resources::SetSearchPath({res.path()});
    // The lookup is reset after the path changes, so that the next Locate searches the new folder.
    FontLocator::Reset();
    // A font found as a file has its path in the first field and leaves the second empty; one
    // found among the assets is the other way round.
    EXPECT_EQ(FontLocator::Locate(FontFace::Sans), (FontLocator::FontFile{res.path() + "/fonts/DejaVuSans.ttf", {}}));
    Resources::SetSearchPath(saved);
    FontLocator::Reset();
}

// As on Android: the font is among the package's assets, read through SDL's RWops, and has
// no file of its own, so the text is drawn from the font's bytes.
TEST_F(SdlOffscreen, TextIsDrawnWithAFontFromThePackagesAssets) {
    testing_support::TempFolder res;
    std::filesystem::create_directories(res.path() + "/fonts");
    std::filesystem::copy_file(FontLocator::CandidatesFor(FontFace::Sans).packagePath,
                               res.path() + "/fonts/DejaVuSans.ttf");
    auto saved = Resources::SearchPath();
    // Resources takes ownership of the file access and reads through it from here on.
    Resources::Use(std::make_unique<SdlAssetFileAccess>(res.path() + "/"));
    FontLocator::Reset();
    EXPECT_EQ(FontLocator::Locate(FontFace::Sans), (FontLocator::FontFile{{}, "fonts/DejaVuSans.ttf"}));
    {
        // The inner block ends the rasterizer's life before the resources are switched back.
        SdlTextRasterizer text;
        TextStyle style;
        auto picture = text.Rasterize(TextItemizer::Itemize("Tarnwhistle"), style);
        ASSERT_TRUE(picture);
        EXPECT_GT(Coverage(*picture), 255 * 40);
        EXPECT_GT(picture->width(), 100);
        // Every size of the face shares the bytes read once.
        style.pixelSize *= 2;
        auto larger = text.Rasterize(TextItemizer::Itemize("Tarnwhistle"), style);
        ASSERT_TRUE(larger);
        // Twice the size should give about twice the width; asking for more than one and a half
        // times leaves room for rounding and margins.
        EXPECT_GT(larger->width(), picture->width() * 3 / 2);
    }
    Resources::SetSearchPath(saved);
    FontLocator::Reset();
}

namespace {

// The whole pipeline on the offscreen device: camera, sprite, transform, frame read.
class SdlOffscreenScene : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The base SetUp must run first, since it provides the engine and scene used here. The
        // window-sized frame comes from the software device, so no display is needed.
        render_ = engine().AddSystem<RenderSystem>(Offscreen(1280, 720));
        GameObject* cam = scene().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetLocalPosition({0, 0, -10});
        // The view is twice this size high, 10 units, hence 720 / 10 = 72.
        cam->AddComponent<Camera>()->orthographicSize = 5;  // 72 pixels per unit
    }
    RenderSystem* render_ = nullptr;
};

}  // namespace

TEST_F(SdlOffscreenScene, TurnedSpritesShowTheirPictureTurned) {
    // Quadrants red, green / blue, white (top row first): every quarter turn differs.
    const art::Rgba8 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    art::Image img(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) img.Set(x, y, y < 4 ? (x < 4 ? red : green) : (x < 4 ? blue : white));
    auto tex = Texture::Create(img, "quadrants", FilterMode::Point);
    GameObject* o = scene().CreateObject("turned");
    auto* r = o->AddComponent<SpriteRenderer>();
    // 8 pixels at 2 per unit make 4 units. Centred on (640, 360), the sprite covers columns 496 to
    // 784 and rows 216 to 504.
    r->sprite = Sprite::Create(tex, {}, {0.5f, 0.5f}, 2);  // 4 units: 288 x 288 pixels in the middle
    using Q = std::array<int, 3>;
    const Q R{255, 0, 0}, G{0, 255, 0}, B{0, 0, 255}, W{255, 255, 255};
    struct Case {
        float degrees;  // about z, counter-clockwise on screen
        Q topLeft, topRight, bottomLeft, bottomRight;
    };
    // At 90 degrees the green top-right quadrant moves to the top left and red goes down to the
    // bottom left. The last two rows check that -90 acts as 270 and 450 as 90.
    const Case cases[] = {
        {0, R, G, B, W},
        {90, G, W, R, B},
        {180, W, B, G, R},
        {270, B, R, W, G},
        {-90, B, R, W, G},
        {450, G, W, R, B},
    };
    for (const Case& c : cases) {
        o->transform().SetLocalEulerAngles({0, 0, c.degrees});
        // The new angle reaches the picture when a frame is drawn, so one runs before each read.
        Frames(1);
        FramePixels f;
        std::string error;
        ASSERT_TRUE(render_->ReadFrame(f, error)) << error;
        // Quadrant middles, rows from the top.
        EXPECT_EQ(PixelAt(f, 568, 288), c.topLeft) << c.degrees << " degrees, top left";
        // Quadrant middles lie one unit, 72 pixels, from the centre: columns 640 - 72 and 640 +
        // 72, rows 360 - 72 and 360 + 72.
        EXPECT_EQ(PixelAt(f, 712, 288), c.topRight) << c.degrees << " degrees, top right";
        EXPECT_EQ(PixelAt(f, 568, 432), c.bottomLeft) << c.degrees << " degrees, bottom left";
        EXPECT_EQ(PixelAt(f, 712, 432), c.bottomRight) << c.degrees << " degrees, bottom right";
    }
    // The same quarter turns with exactly axis-aligned corners, straight to the device.
    auto dev = Offscreen(64, 64);
    const Vec2 screen[4] = {{16, 48}, {48, 48}, {48, 16}, {16, 16}};  // bottom-left, counter-clockwise
    for (int turns = 0; turns < 4; ++turns) {
        Vec2 q[4];
        // Moving each corner one place on turns the picture a quarter counter-clockwise: after one
        // turn the texture's bottom-left, blue, sits at the bottom right, as in the 90 degree
        // case.
        for (int i = 0; i < 4; ++i) q[i] = screen[(i + turns) % 4];
        DrawList list;
        list.AddQuad(tex.get(), BlendMode::Alpha, q, {0, 0}, {1, 1}, Color::White());
        dev->BeginFrame(Color::Black());
        dev->Draw(list);
        dev->EndFrame();
        FramePixels f;
        std::string error;
        ASSERT_TRUE(dev->ReadFrame(f, error)) << error;
        // This relies on the first four cases being 0, 90, 180 and 270 degrees in that order.
        const Case& c = cases[turns];
        EXPECT_EQ(PixelAt(f, 24, 24), c.topLeft) << turns << " quarter turns, top left";
        EXPECT_EQ(PixelAt(f, 40, 24), c.topRight) << turns << " quarter turns, top right";
        EXPECT_EQ(PixelAt(f, 24, 40), c.bottomLeft) << turns << " quarter turns, bottom left";
        EXPECT_EQ(PixelAt(f, 40, 40), c.bottomRight) << turns << " quarter turns, bottom right";
    }
}

TEST_F(SdlOffscreen, ATallFrameGetsBlackBarsAboveAndBelowTheGame) {
    Engine engine({true, 720, 1280});
    auto* render = engine.AddSystem<RenderSystem>(Offscreen(720, 1280));
    auto* cam = engine.scene().CreateObject("Camera")->AddComponent<Camera>();
    cam->orthographicSize = 5;
    // Red tells the camera's background apart from black bars and the white sprite, so a clear
    // that spills into the bars would be seen.
    cam->backgroundColor = {1, 0, 0, 1};
    // A white sprite far larger than the view: anything outside the band would show it.
    auto tex = Texture::Create(art::Image(2, 2, {255, 255, 255, 255}), "white", FilterMode::Point);
    auto* big = engine.scene().CreateObject("Big");
    big->transform().SetLocalScale({40, 40, 1});
    auto* sr = big->AddComponent<SpriteRenderer>();
    // 2 pixels at 2 per unit make 1 unit, scaled to 40, against a view 10 units high.
    sr->sprite = Sprite::Create(tex, {0, 0, 2, 2}, {0.5f, 0.5f}, 2);
    engine.StartScene();
    engine.Frame(1.0f / 60);
    // The game sees the height of its band, not of the frame: 720 wide at 4:3 is 540 high. The
    // bars share the rest, (1280 - 540) / 2 = 370 rows each, so the band runs from row 370 to 909.
    EXPECT_EQ(engine.screenHeight(), 540);
    FramePixels f;
    std::string error;
    ASSERT_TRUE(render->ReadFrame(f, error)) << error;
    ASSERT_EQ(f.height, 1280);
    using Px = std::array<int, 3>;
    // Rows 369 and 910 are the last of the upper bar and the first of the lower one.
    for (int y : {0, 200, 369, 910, 1100, 1279}) EXPECT_EQ(PixelAt(f, 360, y), (Px{0, 0, 0})) << "bar at row " << y;
    for (int y : {371, 640, 908}) EXPECT_EQ(PixelAt(f, 360, y), (Px{255, 255, 255})) << "game at row " << y;
}
