// Drawing the menu and dialog pictures: flagstones, plates, panels, stars.
#include "scene/FlowArt.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/art/ArtRandom.h"
#include "engine/render/art/Painter.h"
#include "engine/render/art/Shading.h"
#include "engine/render/art/ValueNoise.h"

namespace scene {
namespace {

using eng::Color;
using eng::Vec2;
using eng::art::Image;
using eng::art::Painter;
using eng::art::Shading;

// Rounds to the nearest pixel and never goes below 4: 0.16 units give 10.24, so 10 pixels, while
// 0.05 units give 3.2 and are raised to 4.
int Px(float units) { return std::max(4, static_cast<int>(std::lround(units * kMenuPixelsPerUnit))); }

// Declared ahead because the sprite functions below name these painters in their lambdas before
// the bodies appear. The unnamed namespace reopened further down is the same one, so the
// definitions there match these declarations.
Image PaintDialogPanel(int w, int h);
Image PaintMenuBackground(int w, int h);
Image PaintPlate(int w, int h, PlateStyle style);
Image PaintArrow(int s, bool right);
Image PaintStar(int s);
Image PaintStarSocket(int s);
Image PaintTitleRule(int w, int h);
Image PaintBusyWheel(int n);

// A w x h picture painted on a worker while the scene is built: the menu's plates are
// many, and each is a pure recipe of its size and look.
std::shared_ptr<eng::Sprite> ToSprite(int w, int h, std::function<Image()> paint, const std::string& name) {
    // The painter runs apart from this call, so the lambdas passed in capture their sizes and
    // colours by value; a captured reference to a caller's local could dangle. Its image has to
    // come out exactly w x h, the size announced here.
    auto tex = eng::Texture::CreateInBackground(w, h, std::move(paint), name);
    return eng::Sprite::Create(tex, {}, {0.5f, 0.5f}, kMenuPixelsPerUnit, name);
}

}  // namespace

std::shared_ptr<eng::Sprite> MenuBackground(Vec2 size) {
    // Drawn at a quarter of the menu resolution: a blurry backdrop needs no more, and it
    // keeps the start-up quick.
    constexpr float kScale = 0.25f;
    // 16 pixels per unit with a floor of 16 pixels a side: a width of 10 units gives 10 * 64 *
    // 0.25 = 160 pixels.
    const int w = std::max(16, static_cast<int>(size.x * kMenuPixelsPerUnit * kScale));
    const int h = std::max(16, static_cast<int>(size.y * kMenuPixelsPerUnit * kScale));
    auto tex = eng::Texture::CreateInBackground(w, h, [w, h] { return PaintMenuBackground(w, h); }, "menuBackground");
    // The pixels per unit shrink by the same kScale as the texture, so the sprite still covers
    // `size` world units. Change one without the other and the backdrop changes size on screen.
    return eng::Sprite::Create(tex, {}, {0.5f, 0.5f}, kMenuPixelsPerUnit * kScale, "menuBackground");
}

namespace {
Image PaintMenuBackground(int w, int h) {
    Image img(w, h);
    Painter p(img);
    // This colour stays visible as the joints, since each slab is drawn one pixel short of its
    // cell on all four sides.
    p.Clear(Color::FromBytes(22, 26, 36));
    // Flagstones: rows of slabs of uneven width, each a slightly different grey-blue.
    eng::art::ArtRandom rng(0x7a11);
    // Six rows fill the height, and the slab height is also the unit for the widths and the noise,
    // so the pattern scales with the picture.
    float slab = h / 6.0f;
    for (int row = 0; row * slab < h; ++row) {
        // Each row starts up to one slab height left of the edge, so the upright joints of
        // neighbouring rows seldom line up. All values come from one seeded sequence: an added,
        // dropped or reordered draw changes every slab after it.
        float x = -rng.Range(0.0f, slab);
        while (x < w) {
            // The width is at least 1.1 slab heights, so x always advances and the row ends.
            float sw = slab * rng.Range(1.1f, 1.9f);
            float shade = rng.Range(0.8f, 1.15f);
            p.FillRoundedRect(x + 1, row * slab + 1, sw - 2, slab - 2, 2,
                              Color(0.16f * shade, 0.19f * shade, 0.25f * shade, 1));
            x += sw;
        }
    }
    eng::art::ValueNoise noise(0x51ab);
    p.NoiseFill(noise, slab * 0.7f, 4, Color(0, 0, 0, 0.35f), Color(0.5f, 0.55f, 0.65f, 0.12f));
    // Warm torch light from below the title, darkness in the corners.
    p.RadialGradient({w * 0.5f, h * 0.35f}, w * 0.45f, Color(1.0f, 0.62f, 0.25f, 0.16f), Color(1, 0.6f, 0.2f, 0));
    // Painted last so that it darkens the torch light as well. At 160 x 90 the corners lie about
    // 92 pixels from the centre against a radius of 120, so they stay short of the full 0.85
    // black.
    p.RadialGradient({w * 0.5f, h * 0.5f}, w * 0.75f, Color(0, 0, 0, 0), Color(0, 0, 0, 0.85f));
    return img;
}
}  // namespace

std::shared_ptr<eng::Sprite> ButtonPlate(Vec2 size, PlateStyle style) {
    const int w = Px(size.x), h = Px(size.y);
    return ToSprite(w, h, [w, h, style] { return PaintPlate(w, h, style); }, "plate");
}

namespace {
Image PaintPlate(int w, int h, PlateStyle style) {
    Image img(w, h);
    Painter p(img);
    Color top, bottom, rim;
    // The styles differ only in these three colours; the geometry below is shared. A new
    // PlateStyle needs a case here, or its colours keep their default values.
    switch (style) {
        case PlateStyle::Gold:
            top = Color::FromBytes(236, 178, 72), bottom = Color::FromBytes(160, 96, 30), rim = Color::FromBytes(72, 40, 12);
            break;
        case PlateStyle::Stone:
            top = Color::FromBytes(92, 106, 128), bottom = Color::FromBytes(52, 60, 78), rim = Color::FromBytes(20, 24, 32);
            break;
        case PlateStyle::Small:
            top = Color::FromBytes(110, 124, 146), bottom = Color::FromBytes(62, 72, 92), rim = Color::FromBytes(20, 24, 32);
            break;
    }
    // The face sits 3 pixels further in than the rim and its radius is 3 smaller, which keeps the
    // rim equally thick around the corners. At h = 64 the radii are 19.2 and 16.2.
    float r = h * 0.3f;
    p.FillRoundedRect(1, 1, w - 2.0f, h - 2.0f, r, rim);
    // The face, a gradient from a lit top to a darker bottom, inside the rim.
    Image face(w, h);
    // This image serves only as a mask: its alpha says how much of each pixel the face covers, and
    // its white never reaches the plate.
    Painter fp(face);
    fp.FillRoundedRect(4, 4, w - 8.0f, h - 8.0f, r - 3, Color::White());
    Image grad(w, h);
    Painter(grad).LinearGradient({0, 4}, {0, h - 4.0f}, top, bottom);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto m = face.At(x, y);
            if (m.a == 0) continue;
            Color c = grad.At(x, y).ToColor();
            // Partly covered edge pixels mix with the rim beneath: an alpha of 128 takes about
            // half of the gradient colour, which keeps the corners smooth.
            img.Blend(x, y, c, m.a / 255.0f);
        }
    // Comes after rim and face are joined, so one bevel shades the finished plate. Its width is h
    // / 16 but at least 2: 4 pixels at h = 64, 2 at h = 20.
    Shading::Bevel(img, std::max(2, h / 16), 0.35f);
    return img;
}
}  // namespace

std::shared_ptr<eng::Sprite> ArrowButton(float size, bool right) {
    const int s = Px(size);
    return ToSprite(s, s, [s, right] { return PaintArrow(s, right); }, right ? "arrowRight" : "arrowLeft");
}

namespace {
Image PaintArrow(int s, bool right) {
    Image img(s, s);
    Painter p(img);
    p.FillRoundedRect(1, 1, s - 2.0f, s - 2.0f, s * 0.25f, Color::FromBytes(20, 24, 32));
    p.FillRoundedRect(4, 4, s - 8.0f, s - 8.0f, s * 0.2f, Color::FromBytes(78, 90, 112));
    // The triangle is laid out from the centre c, and the left arrow mirrors the right one across
    // it. At s = 64 the right arrow's back edge is at x = 22.1 and its tip at 46.1.
    float c = s * 0.5f, a = s * 0.22f;
    std::vector<Vec2> tri = right ? std::vector<Vec2>{{c - a * 0.7f, c - a}, {c - a * 0.7f, c + a}, {c + a, c}}
                                  : std::vector<Vec2>{{c + a * 0.7f, c - a}, {c + a * 0.7f, c + a}, {c - a, c}};
    p.FillPolygon(tri, Color::FromBytes(240, 214, 150));
    Shading::Bevel(img, std::max(2, s / 16), 0.35f);
    return img;
}
}  // namespace

std::shared_ptr<eng::Sprite> DialogPanel(Vec2 size) {
    // Painted when its dialog is first drawn: five large panels, all hidden at start.
    const int w = Px(size.x), h = Px(size.y);
    auto tex = eng::Texture::CreateLazy(w, h, [w, h] { return PaintDialogPanel(w, h); }, "dialogPanel");
    return eng::Sprite::Create(tex, {}, {0.5f, 0.5f}, kMenuPixelsPerUnit, "dialogPanel");
}

namespace {
Image PaintDialogPanel(int w, int h) {
    Image img(w, h);
    Painter p(img);
    // Radius and insets are fixed in pixels, so the frame is equally thick on panels of any size.
    // Each smaller slab covers the middle of the one before, leaving a 5 pixel outer band and a 4
    // pixel inner one; the order must stay outermost first.
    float r = 18;
    p.FillRoundedRect(0, 0, w, h, r, Color::FromBytes(150, 112, 52));
    p.FillRoundedRect(5, 5, w - 10.0f, h - 10.0f, r - 4, Color::FromBytes(40, 30, 18));
    p.FillRoundedRect(9, 9, w - 18.0f, h - 18.0f, r - 7, Color::FromBytes(28, 33, 44, 245));
    eng::art::ValueNoise noise(0x9e11);
    Image wash(w, h);
    Painter(wash).NoiseFill(noise, 40, 3, Color(0, 0, 0, 0.25f), Color(0.6f, 0.65f, 0.8f, 0.08f));
    // The noise is painted on its own image so that it can be limited to 12 pixels from the edges,
    // 3 inside the face's inset of 9, and leaves the straight runs of the frame alone.
    for (int y = 12; y < h - 12; ++y)
        for (int x = 12; x < w - 12; ++x) img.Blend(x, y, wash.At(x, y).ToColor(), 1.0f);
    Shading::Bevel(img, 4, 0.3f);
    return img;
}
}  // namespace

std::shared_ptr<eng::Sprite> Shade(Vec2 size) {
    // One texture pixel per world unit: a flat colour needs no more.
    Image img(std::max(1, static_cast<int>(size.x)), std::max(1, static_cast<int>(size.y)),
              eng::art::Rgba8{0, 0, 0, 140});
    // Painted during the call and moved into the texture, with no deferred painter, since the
    // picture is so small.
    return eng::Sprite::Create(eng::Texture::Create(std::move(img), "shade"), {}, {0.5f, 0.5f}, 1.0f, "shade");
}

namespace {
std::vector<Vec2> StarPoints(float c, float outer, float inner) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = eng::kPi / 2 + i * eng::kPi / 5;
        float rr = i % 2 == 0 ? outer : inner;
        pts.push_back({c + rr * std::cos(a), c - rr * std::sin(a)});
    }
    return pts;
}
}  // namespace

std::shared_ptr<eng::Sprite> StarSprite(float size) {
    const int s = Px(size);
    return ToSprite(s, s, [s] { return PaintStar(s); }, "star");
}

std::shared_ptr<eng::Sprite> StarSocket(float size) {
    const int s = Px(size);
    return ToSprite(s, s, [s] { return PaintStarSocket(s); }, "starSocket");
}

std::shared_ptr<eng::Sprite> TitleRule(float width) {
    const int w = Px(width), h = Px(0.16f);
    return ToSprite(w, h, [w, h] { return PaintTitleRule(w, h); }, "titleRule");
}

namespace {
Image PaintStar(int s) {
    Image img(s, s);
    Painter p(img);
    float c = s * 0.5f;
    // The larger dark star remains visible only as an outline around the gold one; at s = 64 the
    // tips are about 4 pixels apart.
    p.FillPolygon(StarPoints(c, s * 0.47f, s * 0.2f), Color::FromBytes(110, 60, 10));
    p.FillPolygon(StarPoints(c, s * 0.41f, s * 0.17f), Color::FromBytes(245, 190, 50));
    // A paler inner star up-left: the light catching the raised face.
    p.FillPolygon(StarPoints(c - s * 0.02f, s * 0.25f, s * 0.1f), Color::FromBytes(255, 232, 140, 200));
    Shading::Bevel(img, std::max(2, s / 20), 0.3f);
    return img;
}

Image PaintStarSocket(int s) {
    Image img(s, s);
    Painter p(img);
    float c = s * 0.5f;
    // Slightly smaller than the outer star of PaintStar (0.45 against 0.47), so a star of the same
    // size at the same place covers its socket completely.
    p.FillPolygon(StarPoints(c, s * 0.45f, s * 0.19f), Color(0, 0, 0, 0.55f));
    p.FillPolygon(StarPoints(c, s * 0.38f, s * 0.16f), Color::FromBytes(50, 58, 74, 200));
    return img;
}

Image PaintTitleRule(int w, int h) {
    Image img(w, h);
    Painter p(img);
    p.LinearGradient({0, 0}, {w * 0.5f, 0}, Color(0.95f, 0.7f, 0.3f, 0), Color(0.95f, 0.7f, 0.3f, 1));
    // The fade-out gets its own image, and the loop below takes the left half from img and the
    // right half from here.
    Image right(w, h);
    Painter(right).LinearGradient({w * 0.5f, 0}, {static_cast<float>(w), 0}, Color(0.95f, 0.7f, 0.3f, 1),
                                  Color(0.95f, 0.7f, 0.3f, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Strongest at the middle rows and fading towards top and bottom: with h = 10, row 0
            // gets 0.1, rows 4 and 5 get 0.9 and row 9 gets 0.1 again.
            float fall = 1.0f - std::fabs((y + 0.5f) / h - 0.5f) * 2.0f;
            Color c = (x < w / 2 ? img.At(x, y) : right.At(x, y)).ToColor();
            c.a *= fall;
            // Set replaces the pixel, where a blend would leave the unfaded colour underneath.
            // Working in place is fine because each pixel is read just before it is written and
            // not read again.
            img.Set(x, y, eng::art::Rgba8::From(c));
        }
    // Has to follow the loop, which would otherwise fade the disc along with the rule.
    p.FillCircle({w * 0.5f, h * 0.5f}, h * 0.5f, Color::FromBytes(255, 220, 130));
    return img;
}
}  // namespace

std::shared_ptr<eng::Sprite> EmberSprite() {
    int s = 16;
    Image img(s, s);
    Painter(img).RadialGradient({s * 0.5f, s * 0.5f}, s * 0.5f, Color(1, 1, 1, 1), Color(1, 1, 1, 0));
    // At 100 pixels per unit instead of the menu's 64, the 16 pixel glow is 0.16 units across.
    return eng::Sprite::Create(eng::Texture::Create(std::move(img), "ember"), {}, {0.5f, 0.5f}, 100.0f, "ember");
}

std::shared_ptr<eng::Sprite> SharePlate(float size, Color colour) {
    const int n = Px(size);
    return ToSprite(n, n, [n, colour] {
        Image img(n, n);
        Painter p(img);
        const float c = n * 0.5f;
        // The face mask below has a radius 3 pixels smaller, and that difference is the visible
        // dark rim.
        p.FillCircle({c, c}, c - 1, Color(0.06f, 0.07f, 0.1f, 1));
        Image face(n, n);
        // The bright centre lies above the middle, at 0.7 of c. Brightened channels are capped at
        // 1: 0.8 * 1.35 = 1.08 becomes 1, while 0.4 becomes 0.54 and falls to 0.28 at the
        // gradient's outer end.
        Painter(face).RadialGradient({c, c * 0.7f}, c * 1.1f,
                                     Color(std::min(1.0f, colour.r * 1.35f), std::min(1.0f, colour.g * 1.35f),
                                           std::min(1.0f, colour.b * 1.35f), 1),
                                     Color(colour.r * 0.7f, colour.g * 0.7f, colour.b * 0.7f, 1));
        Image mask(n, n);
        Painter(mask).FillCircle({c, c}, c - 4, Color::White());
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if (auto m = mask.At(x, y); m.a) img.Blend(x, y, face.At(x, y).ToColor(), m.a / 255.0f);
        Shading::Bevel(img, std::max(2, n / 20), 0.3f);
        return img;
    }, "sharePlate");
}

std::shared_ptr<eng::Sprite> BusyWheel(float size) {
    const int n = Px(size);
    return ToSprite(n, n, [n] { return PaintBusyWheel(n); }, "busyWheel");
}

namespace {
Image PaintBusyWheel(int n) {
    Image img(n, n);
    Painter p(img);
    const float c = n * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Spoke 0 points up; the brightest leads clockwise, the others trail it.
        float a = eng::kPi / 2 - i * eng::kPi / 4;
        Vec2 dir{std::cos(a), -std::sin(a)};
        // Falls by an eighth per spoke: spoke 0 has alpha 1.0, spoke 4 has 0.6 and spoke 7 has
        // 0.3, so even the faintest stays visible.
        float fade = 1.0f - static_cast<float>(i) / 8.0f;
        Color col(1.0f, 0.8f, 0.38f, 0.2f + 0.8f * fade);
        // Spokes run from 0.18 to 0.42 of n, leaving the hub open. Half the stroke width adds
        // 0.045, so the ends stay within the picture's half width of 0.5.
        p.StrokeLine({c + dir.x * n * 0.18f, c + dir.y * n * 0.18f}, {c + dir.x * n * 0.42f, c + dir.y * n * 0.42f},
                     n * 0.09f, col);
    }
    return img;
}
}  // namespace

}  // namespace scene
