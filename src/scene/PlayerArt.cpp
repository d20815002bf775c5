// Recipes of the pictures of play, outlined so that each reads against any floor.
#include "scene/PlayerArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/art/ArtRandom.h"
#include "engine/render/art/Painter.h"
#include "engine/render/art/Shading.h"
#include "engine/render/art/ValueNoise.h"

namespace scene {
namespace {

using eng::Color;
using eng::Vec2;
using eng::art::ArtRandom;
using eng::art::Image;
using eng::art::Painter;
using eng::art::Shading;
using eng::art::ValueNoise;

// Channels are bytes from 0 to 255, and alpha defaults to fully opaque.
Color Rgb(int r, int g, int b, int a = 255) { return Color::FromBytes(r, g, b, a); }
// Scales the colour channels and leaves alpha alone, so a shaded colour covers as much as its
// source. The coat's 150, 62, 40 at 0.6 becomes 90, 37, 24.
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
// Replaces the alpha rather than multiplying it: whatever transparency `c` had is lost.
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Each picture's size in pixels, which the atlas is laid out by before anything is painted.
struct Size {
    int w, h;
};
// The painters and `Recipe` read the same constants, which keeps a reserved region and its picture
// equal in size. Most painters also use literal pixel positions, so changing a size here does not
// scale the drawing; its coordinates have to move too.
constexpr Size kPlayerSize{96, 96};
constexpr Size kBulletSize{14, 34};
constexpr Size kFlareSize{64, 64};
constexpr Size kMarkSize{104, 104};
constexpr Size kBloodSize{128, 128};
constexpr Size kGoldPileSize{72, 64};
constexpr Size kGoldBarsSize{76, 60};
constexpr Size kAmmoBoxSize{68, 56};
constexpr Size kRocketSize{40, 68};
constexpr Size kKeySize{76, 40};  // at scale 1
constexpr Size kPadArrowSize{120, 120};
constexpr Size kPadHubSize{64, 64};
constexpr int kButtonSize = 136;
constexpr int kPauseSize = 96;
constexpr Size kIconSize{56, 56};
constexpr Size kCounterPlateSize{72, 72};
constexpr Size kBubbleSize{720, 176};
constexpr int kSparkSize = 20;
constexpr int kGlowSize = 64;

const Color kOutline = Rgb(12, 10, 10, 235);
const Color kGold = Rgb(240, 196, 64);
const Color kGoldDark = Rgb(158, 108, 24);
const Color kGoldLight = Rgb(255, 240, 160);

// A coin seen from above at a slant: an ellipse with a rim and a bright face.
void Coin(Painter& p, Vec2 c, float r) {
    // The dark ellipse sits 2 pixels lower than the gold one, and the sliver left showing below
    // reads as the coin's thickness. The factor 0.62 is the slant: a radius of 13 gives about 8
    // pixels of half height.
    p.FillEllipse(c + Vec2{0, 2}, r, r * 0.62f, kGoldDark);
    p.FillEllipse(c, r, r * 0.62f, kGold);
    p.FillEllipse(c, r * 0.7f, r * 0.42f, Color::Lerp(kGold, kGoldLight, 0.4f));
    p.FillEllipse(c + Vec2{-r * 0.3f, -r * 0.15f}, r * 0.25f, r * 0.12f, WithAlpha(Color::White(), 0.7f));
}

// ---- The player -------------------------------------------------------------------------
// Seen from above, looking down the picture (the world's -y): hat, shoulders, the arms
// holding the gun in front, and the feet that show as the figure walks.

Image Player(int frame) {
    const int S = kPlayerSize.w;
    Image img(S, S);
    Painter p(img);
    // The centre lies above the middle, at y 44.16 of 96, because the gun reaches 44 pixels ahead.
    // Its barrel ends near y 88, which leaves room for the outline and the shadow.
    const Vec2 c{S * 0.5f, S * 0.46f};
    // Feet: one forward and one back while walking, side by side at rest.
    const float stride[PlayerArt::kWalkFrames] = {9.0f, 0.0f, -9.0f, 0.0f};
    // The remainder wraps the frame into the table, so `frame` must not be negative. Frame 0 puts
    // the left foot 9 pixels ahead and the right one 9 back, frame 2 swaps them, and frames 1 and
    // 3 pass through rest.
    const float s = stride[frame % PlayerArt::kWalkFrames];
    const Color boot = Rgb(46, 32, 24);
    // Everything is painted from the floor up, so the coat covers the feet. At rest a boot ends 19
    // pixels below the centre, under the hem; a stride of 9 takes it to 28, and only the forward
    // foot peeps out.
    p.FillEllipse(c + Vec2{-11, 8 + s}, 7, 11, boot);
    p.FillEllipse(c + Vec2{11, 8 - s}, 7, 11, boot);
    // Coat: a rust-red cloak over the shoulders, darker at its hem.
    const Color coat = Rgb(150, 62, 40);
    p.FillEllipse(c + Vec2{0, 2}, 29, 22, Shade(coat, 0.6f));
    p.FillEllipse(c, 27, 19, coat);
    p.FillEllipse(c + Vec2{-6, -5}, 15, 9, WithAlpha(Rgb(200, 110, 80), 0.45f));
    // Arms reaching forward to the gun.
    const Color sleeve = Shade(coat, 0.8f);
    p.StrokeLine(c + Vec2{-20, 4}, c + Vec2{-5, 24}, 9, sleeve);
    p.StrokeLine(c + Vec2{20, 4}, c + Vec2{5, 24}, 9, sleeve);
    // The gun: a steel barrel pointing ahead, held in both hands.
    p.StrokeLine(c + Vec2{0, 18}, c + Vec2{0, 44}, 6, Rgb(58, 62, 70));
    p.StrokeLine(c + Vec2{0, 20}, c + Vec2{0, 42}, 2, Rgb(150, 156, 168));
    // The hands come after the barrel so that they close over it; painted earlier, they would
    // vanish beneath the gun.
    p.FillCircle(c + Vec2{-4, 25}, 5, Rgb(222, 178, 138));
    p.FillCircle(c + Vec2{4, 25}, 5, Rgb(210, 166, 126));
    // A wide hat with a band: the figure's head seen from above.
    p.FillCircle(c + Vec2{0, -1}, 17, Rgb(62, 40, 26));
    p.StrokeCircle(c + Vec2{0, -1}, 11, 3, Rgb(176, 140, 70));
    p.FillCircle(c + Vec2{0, -2}, 10, Rgb(88, 58, 36));
    p.FillCircle(c + Vec2{-4, -6}, 4, WithAlpha(Rgb(150, 110, 70), 0.7f));
    // The outline goes on before the shadow. The other way round, it would be handed a picture
    // that already contains the shadow, not the bare figure.
    Shading::Outline(img, kOutline, 2);
    Shading::DropShadow(img, 3, 4, Rgb(0, 0, 0, 110));
    return img;
}

// ---- Shots and effects --------------------------------------------------------------------

Image Bullet() {
    Image img(kBulletSize.w, kBulletSize.h);
    Painter p(img);
    // Three nested shapes, from a translucent glow to a white core. The core fills only rows 18 to
    // 30, so the hot end is at the bottom, the same way the player's picture faces.
    p.FillRoundedRect(1, 1, 12, 32, 6, Rgb(255, 150, 40, 150));
    p.FillRoundedRect(4, 3, 6, 28, 3, Rgb(255, 230, 140));
    p.FillRoundedRect(5.5f, 18, 3, 12, 1.5f, Color::White());
    return img;
}

// The gradient's radius is half the size, so it just touches the picture's sides. `outer` should
// have zero alpha, as both uses in `Recipe` do, or the spot would not fade out at its edge.
Image RadialSpot(int size, Color inner, Color outer) {
    Image img(size, size);
    Painter p(img);
    p.RadialGradient({size * 0.5f, size * 0.5f}, size * 0.5f, inner, outer);
    return img;
}

Image Flare() {
    // A white-hot core in a red-orange glow.
    Image img(kFlareSize.w, kFlareSize.h);
    Painter p(img);
    p.RadialGradient({32, 32}, 32, Rgb(255, 110, 60, 220), Rgb(255, 40, 10, 0));
    p.RadialGradient({32, 32}, 16, Rgb(255, 220, 170, 255), Rgb(255, 140, 80, 0));
    p.FillCircle({32, 32}, 6, Rgb(255, 250, 235));
    return img;
}

Image Mark() {
    // A chalk ring with a cross: scratchy strokes, so it reads as drawn on the floor.
    Image img(kMarkSize.w, kMarkSize.h);
    Painter p(img);
    // A fixed seed gives the same scratches on every run.
    ArtRandom rng(611);
    const Color chalk = Rgb(236, 236, 222, 170);
    for (int pass = 0; pass < 3; ++pass) {
        // Three rings of slightly different radius (34 to 38) and centre lie over one another.
        // Each is translucent, so the line is denser where they overlap and ragged where they
        // part.
        float r = 36 + rng.Range(-2.0f, 2.0f);
        p.StrokeCircle({52 + rng.Range(-1.5f, 1.5f), 52 + rng.Range(-1.5f, 1.5f)}, r, 3.0f, WithAlpha(chalk, 0.45f));
    }
    for (int pass = 0; pass < 2; ++pass) {
        // One offset shifts the x of one end and the y of the other, so each stroke tilts a little
        // instead of sliding as a whole.
        float j = rng.Range(-2.0f, 2.0f);
        p.StrokeLine({30 + j, 30}, {74, 74 + j}, 5, WithAlpha(chalk, 0.6f));
        p.StrokeLine({74, 30 + j}, {30 + j, 74}, 5, WithAlpha(chalk, 0.6f));
    }
    p.Speckle(rng, 40, 0.5f, 1.2f, WithAlpha(chalk, 0.5f));
    return img;
}

Image Blood() {
    // An irregular splat: a lumpy core, a spray of drops and a few runs outward.
    Image img(kBloodSize.w, kBloodSize.h);
    Painter p(img);
    // The shape depends on the order of the draws as well as on the seed: adding, removing or
    // reordering a `Range` call changes everything painted after it.
    ArtRandom rng(621);
    const Color dark = Rgb(92, 8, 10, 230);
    const Color wet = Rgb(140, 16, 18, 220);
    std::vector<Vec2> blob;
    // Corners are 15 degrees apart and 18 to 36 pixels from the centre. The angle only grows, so
    // however uneven the radii are, the polygon's edges do not cross.
    for (int i = 0; i < 24; ++i) {
        float a = i / 24.0f * 2 * eng::kPi;
        float r = 26 + rng.Range(-8.0f, 10.0f);
        blob.push_back({64 + std::cos(a) * r, 64 + std::sin(a) * r});
    }
    p.FillPolygon(blob, dark);
    p.FillCircle({60, 60}, 18, wet);
    for (int i = 0; i < 7; ++i) {
        float a = rng.Range(0.0f, 2 * eng::kPi);
        // The longest run is 58 pixels and its end drop at most 6 in radius, together 64: exactly
        // the distance from the centre to the picture's edge. Raising either limit would cut drops
        // off.
        float len = rng.Range(34.0f, 58.0f);
        Vec2 end{64 + std::cos(a) * len, 64 + std::sin(a) * len};
        p.StrokeLine({64, 64}, end, rng.Range(3.0f, 6.0f), dark);
        p.FillCircle(end, rng.Range(3.0f, 6.0f), dark);
    }
    for (int i = 0; i < 26; ++i) {
        float a = rng.Range(0.0f, 2 * eng::kPi);
        float len = rng.Range(30.0f, 62.0f);
        p.FillCircle({64 + std::cos(a) * len, 64 + std::sin(a) * len}, rng.Range(1.0f, 3.5f), dark);
    }
    p.FillCircle({54, 54}, 5, WithAlpha(Rgb(220, 90, 90), 0.35f));
    return img;
}

// ---- Items ------------------------------------------------------------------------------------

Image GoldPile() {
    Image img(kGoldPileSize.w, kGoldPileSize.h);
    Painter p(img);
    // Array order is stacking order, later coins covering earlier ones. The last, at (56, 52),
    // reaches x 69 and, with its lower rim, about y 62 in a 72 by 64 picture, which barely leaves
    // the outline's 2 pixels below it.
    const Vec2 coins[] = {{22, 42}, {48, 44}, {36, 48}, {28, 32}, {46, 30}, {36, 22}, {16, 50}, {56, 52}};
    for (Vec2 c : coins) Coin(p, c, 13);
    Shading::Outline(img, kOutline, 2);
    Shading::DropShadow(img, 2, 3, Rgb(0, 0, 0, 120));
    return img;
}

Image GoldBars() {
    Image img(kGoldBarsSize.w, kGoldBarsSize.h);
    Painter p(img);
    // `x, y` is the upper left corner of a bar's 30 by 14 box. The gold face is inset 2 to 3
    // pixels from the dark one, which leaves the bar's edges dark.
    auto bar = [&](float x, float y) {
        p.FillPolygon({{x, y + 14}, {x + 30, y + 14}, {x + 26, y}, {x + 4, y}}, kGoldDark);
        p.FillPolygon({{x + 3, y + 12}, {x + 27, y + 12}, {x + 24, y + 2}, {x + 6, y + 2}}, kGold);
        p.FillRect(x + 8, y + 4, 12, 2, WithAlpha(kGoldLight, 0.8f));
    };
    // Bottom row first: the two lower bars meet at x 38, and the third spans 22 to 52 to straddle
    // that joint.
    bar(8, 38);
    bar(38, 38);
    bar(22, 22);
    bar(14, 8);
    Shading::Outline(img, kOutline, 2);
    Shading::DropShadow(img, 2, 3, Rgb(0, 0, 0, 120));
    return img;
}

Image AmmoBox() {
    Image img(kAmmoBoxSize.w, kAmmoBoxSize.h);
    Painter p(img);
    p.FillRoundedRect(6, 14, 56, 36, 4, Rgb(70, 82, 44));
    p.FillRoundedRect(9, 17, 50, 30, 3, Rgb(96, 112, 60));
    p.FillRect(9, 29, 50, 4, Rgb(64, 74, 40));
    // Cartridges standing in the open lid: brass cases with copper tips.
    for (int i = 0; i < 5; ++i) {
        // Cartridges are 7 wide at a step of 9, so 2 pixels separate them. The fifth starts at 50
        // and ends at 57, inside the box's right side at 62.
        float x = 14 + i * 9.0f;
        p.FillRoundedRect(x, 4, 7, 16, 2, Rgb(200, 160, 70));
        p.FillCircle({x + 3.5f, 6}, 3.5f, Rgb(190, 100, 60));
        p.FillRect(x + 1.5f, 8, 1.5f, 10, WithAlpha(Color::White(), 0.5f));
    }
    Shading::Outline(img, kOutline, 2);
    Shading::DropShadow(img, 2, 3, Rgb(0, 0, 0, 120));
    return img;
}

Image RocketItem() {
    Image img(kRocketSize.w, kRocketSize.h);
    Painter p(img);
    p.FillRoundedRect(12, 10, 16, 48, 4, Rgb(176, 32, 28));
    p.FillRect(12, 22, 16, 6, Rgb(236, 230, 214));
    p.FillRect(12, 44, 16, 4, Rgb(236, 230, 214));
    p.FillRect(15, 12, 3, 44, WithAlpha(Rgb(255, 140, 120), 0.5f));
    // The nozzle starts at y 56 while the body runs on to 58, so the overlap hides the join. Both
    // are centred on x 20, as is the nose.
    p.FillRoundedRect(10, 56, 20, 8, 2, Rgb(60, 60, 64));
    p.FillPolygon({{12, 10}, {28, 10}, {20, 2}}, Rgb(90, 20, 18));
    Shading::Outline(img, kOutline, 2);
    Shading::DropShadow(img, 2, 3, Rgb(0, 0, 0, 120));
    return img;
}

// `scale` 1 is the size the atlas holds; the icon painter draws it larger.
Image Key(float scale) {
    const float k = scale;
    // Rounding up keeps a fractional scale from cutting the drawing: at 1.1 the width of 83.6
    // becomes 84. `scale` must be above zero, or there is no picture to paint on.
    Image img(int(std::ceil(kKeySize.w * k)), int(std::ceil(kKeySize.h * k)));
    Painter p(img);
    p.FillCircle({18 * k, 20 * k}, 13 * k, kGoldDark);
    p.FillCircle({18 * k, 20 * k}, 11 * k, kGold);
    p.FillRect(28 * k, 16 * k, 40 * k, 8 * k, kGoldDark);
    p.FillRect(28 * k, 17 * k, 40 * k, 5 * k, kGold);
    p.FillRect(54 * k, 24 * k, 6 * k, 9 * k, kGold);
    p.FillRect(63 * k, 24 * k, 5 * k, 12 * k, kGold);
    p.FillRect(30 * k, 17.5f * k, 30 * k, 1.5f * k, WithAlpha(kGoldLight, 0.9f));
    // The painter stays bound to `img`, so the copy is taken after its last stroke; from here on
    // the work is done on `cut`.
    Image cut = img;
    // The ring's hole: clear the pixels inside it (blending alone cannot take alpha away).
    const float hole = 5.5f * k;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Distances are measured from pixel centres, hence the half. At scale 1, pixel (22,
            // 20) gives 20.5 against a limit of 30.25 and is cleared, while (23, 20) gives 30.5
            // and stays. This comes before the outline, so that the hole is already open when the
            // outline is drawn.
            float dx = x + 0.5f - 18 * k, dy = y + 0.5f - 20 * k;
            if (dx * dx + dy * dy < hole * hole) cut.Set(x, y, {});
        }
    // Line widths grow with the scale but stay at least 1, so a small key keeps its outline: 2 at
    // scale 0.2 rounds to 0 and is raised to 1, while at scale 2 it becomes 4.
    auto px = [k](float n) { return std::max(1, int(std::lround(n * k))); };
    Shading::Outline(cut, kOutline, px(2));
    Shading::DropShadow(cut, px(2), px(3), Rgb(0, 0, 0, 120));
    return cut;
}

// ---- Controls --------------------------------------------------------------------------------
// Light shapes on dark glass, so that they read over the lit floor and the darkness alike.

const Color kGlass = Rgb(14, 18, 26, 150);
const Color kRim = Rgb(210, 220, 235, 200);

// The arrow points along `dir` (picture axes: y down).
Image PadArrow(Vec2 dir) {
    Image img(kPadArrowSize.w, kPadArrowSize.h);
    Painter p(img);
    // The whole plate is filled with the rim's colour first; without the clearing below, that
    // colour would shine through the translucent glass.
    p.FillRoundedRect(4, 4, 112, 112, 22, kRim);
    // Blending cannot cut: clear the inside by hand, leaving the rim, then lay the glass.
    for (int y = 9; y < 111; ++y)
        for (int x = 9; x < 111; ++x) img.Set(x, y, {});
    // The glass starts at 8 and the cleared square at 9, so the two overlap by a pixel along the
    // straight sides and leave no gap beside the rim.
    p.FillRoundedRect(8, 8, 104, 104, 19, kGlass);
    const Vec2 c{60, 60};
    // `side` is `dir` turned by a quarter, so one list of seven points serves all four arrows. For
    // up, (0, -1), `side` is (1, 0): the tip `at(38, 0)` lands on (60, 22) and the corner `at(-6,
    // 36)` on (96, 66). `dir` must have length 1, or the arrow changes size.
    const Vec2 side{-dir.y, dir.x};
    auto at = [&](float along, float across) { return c + dir * along + side * across; };
    p.FillPolygon({at(38, 0), at(-6, 36), at(-6, 12), at(-36, 12), at(-36, -12), at(-6, -12), at(-6, -36)},
                  Rgb(236, 240, 248, 230));
    return img;
}

// Paints the common plate, then hands `icon` the painter, the centre and the outer radius `r`,
// which is 65 for a 136 pixel button. Icons are sized as fractions of `r` and should stay within
// `r - 5`, the edge of the dark disc.
Image RoundButton(int size, Color rim, const std::function<void(Painter&, Vec2, float)>& icon) {
    Image img(size, size);
    Painter p(img);
    const Vec2 c{size * 0.5f, size * 0.5f};
    const float r = size * 0.5f - 3;
    p.FillCircle(c, r, rim);
    // This disc is not quite opaque, so a little of the rim's colour tints the face of each
    // button.
    p.FillCircle(c, r - 5, Rgb(14, 18, 26, 210));
    p.RadialGradient(c, r - 5, Rgb(255, 255, 255, 0), Rgb(255, 255, 255, 0));
    p.FillCircle(c + Vec2{-r * 0.25f, -r * 0.3f}, r * 0.45f, Rgb(255, 255, 255, 18));
    // The icon goes last, over the gloss, so the highlight does not dull it.
    icon(p, c, r);
    return img;
}

Image ShootButton() {
    return RoundButton(kButtonSize, Rgb(206, 60, 48, 230), [](Painter& p, Vec2 c, float r) {
        const Color ink = Rgb(250, 236, 226);
        p.StrokeCircle(c, r * 0.45f, 5, ink);
        // The four ticks run from 0.22 to 0.72 of the radius and so cross the ring at 0.45,
        // leaving the middle free for the dot.
        p.StrokeLine(c + Vec2{0, -r * 0.72f}, c + Vec2{0, -r * 0.22f}, 5, ink);
        p.StrokeLine(c + Vec2{0, r * 0.22f}, c + Vec2{0, r * 0.72f}, 5, ink);
        p.StrokeLine(c + Vec2{-r * 0.72f, 0}, c + Vec2{-r * 0.22f, 0}, 5, ink);
        p.StrokeLine(c + Vec2{r * 0.22f, 0}, c + Vec2{r * 0.72f, 0}, 5, ink);
        p.FillCircle(c, 5, Rgb(255, 90, 70));
    });
}

// `s` is the glyph's overall size, not a radius, and all measures are fractions of it; that lets
// the button (`r * 1.3`, 84.5) and the 40 pixel icon share one drawing.
void FlareGlyph(Painter& p, Vec2 c, float s) {
    // A flare stick with its burning head and rays.
    p.StrokeLine(c + Vec2{-s * 0.35f, s * 0.45f}, c + Vec2{s * 0.1f, -s * 0.05f}, s * 0.22f, Rgb(200, 48, 40));
    p.FillCircle(c + Vec2{s * 0.18f, -s * 0.15f}, s * 0.2f, Rgb(255, 200, 90));
    p.FillCircle(c + Vec2{s * 0.18f, -s * 0.15f}, s * 0.1f, Color::White());
    for (int i = 0; i < 6; ++i) {
        float a = i / 6.0f * 2 * eng::kPi;
        Vec2 d{std::cos(a), std::sin(a)};
        Vec2 o = c + Vec2{s * 0.18f, -s * 0.15f};
        // Rays begin at 0.3 of the size, clear of the head's 0.2. In the icon the one pointing
        // right ends near x 53 of 56, so longer rays would run into the outline's room.
        p.StrokeLine(o + d * (s * 0.3f), o + d * (s * 0.45f), s * 0.06f, Rgb(255, 210, 120));
    }
}

// A map pin standing on its shadow: "this place is marked" (a cross in a ring read as a
// close button). Image rows grow downwards, so the point is at +y.
void MarkGlyph(Painter& p, Vec2 c, float s, Color ink) {
    p.FillEllipse(c + Vec2{0, s * 0.47f}, s * 0.2f, s * 0.06f, Rgb(40, 40, 36, 150));
    // The triangle's top corners lie 0.25 from the axis, where the head is still about 0.27 wide
    // to each side, so the circle hides them and the pin's outline stays smooth.
    p.FillPolygon({c + Vec2{-s * 0.25f, -s * 0.08f}, c + Vec2{s * 0.25f, -s * 0.08f}, c + Vec2{0, s * 0.46f}}, ink);
    p.FillCircle(c + Vec2{0, -s * 0.16f}, s * 0.28f, ink);
    p.FillCircle(c + Vec2{0, -s * 0.16f}, s * 0.1f, Rgb(96, 96, 88));
}

void CartridgeGlyph(Painter& p, Vec2 c, float s) {
    p.FillRoundedRect(c.x - s * 0.16f, c.y - s * 0.2f, s * 0.32f, s * 0.62f, s * 0.05f, Rgb(214, 170, 74));
    // The tip is painted over the case and reaches down into it, so its rounded lower end forms
    // the seam.
    p.FillEllipse(c + Vec2{0, -s * 0.22f}, s * 0.16f, s * 0.26f, Rgb(200, 112, 66));
    p.FillRect(c.x - s * 0.2f, c.y + s * 0.36f, s * 0.4f, s * 0.08f, Rgb(150, 112, 40));
}

Image LightButton() {
    return RoundButton(kButtonSize, Rgb(236, 150, 50, 230), [](Painter& p, Vec2 c, float r) { FlareGlyph(p, c, r * 1.3f); });
}

Image MarkButton() {
    return RoundButton(kButtonSize, Rgb(220, 220, 210, 230),
                       [](Painter& p, Vec2 c, float r) { MarkGlyph(p, c, r * 1.1f, Rgb(240, 240, 228)); });
}

Image PauseButton() {
    return RoundButton(kPauseSize, Rgb(210, 220, 235, 220), [](Painter& p, Vec2 c, float r) {
        // The bars span -0.36 to -0.12 and 0.12 to 0.36 of the radius. At a radius of 45 that
        // makes each bar, and the gap between them, 10.8 pixels wide.
        p.FillRoundedRect(c.x - r * 0.36f, c.y - r * 0.4f, r * 0.24f, r * 0.8f, 3, Rgb(240, 244, 250));
        p.FillRoundedRect(c.x + r * 0.12f, c.y - r * 0.4f, r * 0.24f, r * 0.8f, 3, Rgb(240, 244, 250));
    });
}

Image PadHub() {
    Image img(kPadHubSize.w, kPadHubSize.h);
    Painter p(img);
    p.FillCircle({32, 32}, 28, kGlass);
    p.StrokeCircle({32, 32}, 24, 3, WithAlpha(kRim, 0.5f));
    return img;
}

Image Icon(const std::function<void(Painter&, Vec2, float)>& glyph) {
    Image img(kIconSize.w, kIconSize.h);
    Painter p(img);
    // The third argument here is the glyph's full size, unlike the radius that `RoundButton`
    // passes. A size of 40 in 56 pixels leaves 8 on each side for parts that stick out and for the
    // outline.
    glyph(p, {28, 28}, 40);
    Shading::Outline(img, kOutline, 2);
    return img;
}

Image CounterPlate() {
    // A round badge: dark glass with a light rim, for a count of one or two digits.
    Image img(kCounterPlateSize.w, kCounterPlateSize.h);
    Painter p(img);
    p.FillCircle({36, 36}, 34, Rgb(236, 228, 210, 235));
    p.FillCircle({36, 36}, 30, Rgb(18, 16, 20, 235));
    p.FillCircle({30, 28}, 14, Rgb(255, 255, 255, 20));
    return img;
}

Image Bubble() {
    // Parchment with a darker border and a little tail pointing down at the player.
    Image img(kBubbleSize.w, kBubbleSize.h);
    Painter p(img);
    // The border is what the lighter panel leaves uncovered: 6 pixels on every side.
    p.FillRoundedRect(4, 4, 712, 136, 34, Rgb(60, 40, 22, 240));
    p.FillRoundedRect(10, 10, 700, 124, 28, Rgb(238, 224, 190, 245));
    ValueNoise grain(631);
    // `NoiseFill` takes no rectangle, so the grain is made in a picture of the inner panel's size
    // and laid at that panel's corner, which keeps it off the straight borders.
    Image paper(700, 124);
    Painter pp(paper);
    pp.NoiseFill(grain, 24, 3, Rgb(200, 176, 130, 0), Rgb(200, 176, 130, 70));
    img.Draw(paper, 10, 10);
    p.FillPolygon({{330, 136}, {390, 136}, {350, 172}}, Rgb(60, 40, 22, 240));
    // The light part of the tail starts at y 130, above the panel's lower edge at 134. It paints
    // over the border there, so the tail opens into the bubble instead of being fenced off.
    p.FillPolygon({{338, 130}, {382, 130}, {352, 162}}, Rgb(238, 224, 190, 245));
    return img;
}

}  // namespace

eng::art::Image PlayerArt::KeyPicture(float scale) { return Key(scale); }

std::string PlayerArt::PlayerFrame(int i) { return "player" + std::to_string(i); }

// Nothing is painted here: each entry records a name, a size and a function to call later. The
// size must equal that of the picture the function returns, since the regions are laid out from it
// alone.
eng::art::AtlasRecipe PlayerArt::Recipe() {
    eng::art::AtlasRecipe r(kAtlasSize);
    auto add = [&r](const char* name, Size size, std::function<Image()> paint) {
        r.Add(name, size.w, size.h, std::move(paint));
    };
    // `i` is captured by value because the painter runs after this loop has ended; a reference
    // would dangle.
    for (int i = 0; i < kWalkFrames; ++i) r.Add(PlayerFrame(i), kPlayerSize.w, kPlayerSize.h, [i] { return Player(i); });
    add(kBullet, kBulletSize, [] { return Bullet(); });
    add(kGoldPile, kGoldPileSize, [] { return GoldPile(); });
    add(kGoldBars, kGoldBarsSize, [] { return GoldBars(); });
    add(kAmmoBox, kAmmoBoxSize, [] { return AmmoBox(); });
    add(kRocketItem, kRocketSize, [] { return RocketItem(); });
    add(kKey, kKeySize, [] { return Key(1); });
    add(kFlare, kFlareSize, [] { return Flare(); });
    add(kMark, kMarkSize, [] { return Mark(); });
    add(kBlood, kBloodSize, [] { return Blood(); });
    add(kSpark, {kSparkSize, kSparkSize}, [] { return RadialSpot(kSparkSize, Rgb(255, 250, 220, 255), Rgb(255, 200, 80, 0)); });
    add(kGlow, {kGlowSize, kGlowSize}, [] { return RadialSpot(kGlowSize, Rgb(255, 255, 255, 200), Rgb(255, 255, 255, 0)); });
    // Directions use picture axes, so up is -1 in y.
    add(kPadUp, kPadArrowSize, [] { return PadArrow({0, -1}); });
    add(kPadDown, kPadArrowSize, [] { return PadArrow({0, 1}); });
    add(kPadLeft, kPadArrowSize, [] { return PadArrow({-1, 0}); });
    add(kPadRight, kPadArrowSize, [] { return PadArrow({1, 0}); });
    add(kPadHub, kPadHubSize, [] { return PadHub(); });
    add(kShootButton, {kButtonSize, kButtonSize}, [] { return ShootButton(); });
    add(kLightButton, {kButtonSize, kButtonSize}, [] { return LightButton(); });
    add(kMarkButton, {kButtonSize, kButtonSize}, [] { return MarkButton(); });
    add(kPauseButton, {kPauseSize, kPauseSize}, [] { return PauseButton(); });
    add(kAmmoIcon, kIconSize, [] { return Icon(CartridgeGlyph); });
    add(kFlareIcon, kIconSize, [] { return Icon(FlareGlyph); });
    add(kMarkIcon, kIconSize, [] { return Icon([](Painter& p, Vec2 c, float s) { MarkGlyph(p, c, s, Rgb(240, 240, 228)); }); });
    add(kCounterPlate, kCounterPlateSize, [] { return CounterPlate(); });
    add(kBubble, kBubbleSize, [] { return Bubble(); });
    return r;
}

// Paints at once from a recipe of its own and leaves the shared one in `Ahead` untouched.
eng::art::Atlas PlayerArt::Paint() {
    eng::art::AtlasRecipe recipe = Recipe();
    return Pack(recipe);
}

// Built on the first call and kept for the rest of the program. `Make` takes the layout from it
// and the lazy texture its pixels, so regions and picture come from one recipe. The language
// guards the construction against concurrent first calls, but not later use of the returned
// reference.
eng::art::AtlasRecipe& PlayerArt::Ahead() {
    static eng::art::AtlasRecipe recipe = Recipe();
    return recipe;
}

// A failed build is logged and yields an empty atlas, so callers get a value either way and cannot
// tell failure from the return type.
eng::art::Atlas PlayerArt::Pack(eng::art::AtlasRecipe& recipe) {
    std::string error;
    std::optional<eng::art::Atlas> atlas = recipe.Build(error);
    if (!error.empty()) eng::Log::Error("PlayerArt: " + error);
    return atlas ? std::move(*atlas) : eng::art::Atlas{};
}

std::shared_ptr<const PlayerArt> PlayerArt::Make() {
    auto art = std::make_shared<PlayerArt>();
    std::string error;
    std::optional<eng::art::AtlasLayout> layout = Ahead().Layout(error);
    // Without a layout the art is still returned, not null, but with a default layout in place of
    // the real one.
    if (!layout) {
        eng::Log::Error("PlayerArt: " + error);
        layout.emplace();
    }
    // The cast picks the base part of `atlas_`, so only the layout is assigned; the pixels reach
    // the sprites through the texture below.
    static_cast<eng::art::AtlasLayout&>(art->atlas_) = *layout;
    // The sprites need only the regions; the pixels are packed when first drawn, and the
    // first screen shows none of them, so the start does not wait for the painting.
    art->texture_ = eng::Texture::CreateLazy(layout->size, layout->size, [] { return Pack(Ahead()).image; }, "PlayerArt");
    return art;
}

// Returns null, after a warning, for a name the atlas lacks, so callers must check the result.
std::shared_ptr<eng::Sprite> PlayerArt::Sprite(const std::string& region, float width, eng::Vec2 pivot) const {
    const eng::art::AtlasRegion* r = atlas_.Find(region);
    if (!r) {
        eng::Log::Warning("PlayerArt: no region " + region);
        return nullptr;
    }
    // `width` is in world units and fixes the scale, with the height following in proportion: a 96
    // pixel player at width 1.2 gets 80 pixels per unit. Zero or less selects the default density.
    float ppu = width > 0 ? static_cast<float>(r->w) / width : static_cast<float>(kPixelsPerUnit);
    return eng::Sprite::FromAtlas(texture_, atlas_, region, pivot, ppu);
}

}  // namespace scene
