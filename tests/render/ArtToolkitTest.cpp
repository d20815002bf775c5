// The procedural art toolkit: generator, noise, painters, shading and atlas packing.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/art/ArtRandom.h"
#include "engine/render/art/AtlasBuilder.h"
#include "engine/render/art/AtlasRecipe.h"
#include "engine/render/art/Image.h"
#include "engine/render/art/Painter.h"
#include "engine/render/art/Shading.h"
#include "engine/render/art/ValueNoise.h"

using namespace eng;
using namespace eng::art;

namespace {
// Fully opaque, so on a transparent image the alpha of a pixel tells directly how much of it a
// shape covered.
const Color kRed{1, 0, 0, 1};
// A plain mean of the channels, without weights for the eye; it serves to compare brighter with
// darker.
float Lum(Rgba8 p) { return (p.r + p.g + p.b) / 3.0f; }
}  // namespace

TEST(ArtRandom, SameSeedSameNumbersOtherSeedOthers) {
    ArtRandom a(42), b(42), c(43);
    // One differing draw is enough, because two seeds may give the same number now and then.
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        std::uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        differs |= x != c.NextU32();
    }
    EXPECT_TRUE(differs);
}

// The integer range leaves out its upper end, the float range may reach both ends, and Float01
// stays below 1.
TEST(ArtRandom, RangesStayInsideAndReachTheirEnds) {
    ArtRandom r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        seen.insert(v);
        float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        float u = r.Float01();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
    // Range(3, 7) can give 3, 4, 5 and 6; four distinct values show that both ends of that span
    // are reached.
    EXPECT_EQ(seen.size(), 4u);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
}

TEST(ArtRandom, ForksAreRepeatableAndIndependentOfParentUse) {
    ArtRandom a(9), b(9);
    b.NextU32();  // using the parent does not move its forks
    // `b` has already drawn a number and `a` has not, yet fork 1 of both must agree: a fork
    // follows from the seed and its key, not from the parent's position.
    ArtRandom fa = a.Fork(1), fb = b.Fork(1), other = a.Fork(2);
    std::uint32_t x = fa.NextU32();
    EXPECT_EQ(x, fb.NextU32());
    EXPECT_NE(x, other.NextU32());
}

TEST(ValueNoise, StaysInUnitRangeAndIsContinuous) {
    ValueNoise n(5);
    // The points run from negative to positive coordinates and fall at changing places within the
    // cells, so a mistake in finding the cell below zero would show as a jump or a value out of
    // range.
    for (float y = -3; y < 3; y += 0.37f)
        for (float x = -3; x < 3; x += 0.29f) {
            float v = n.Sample(x, y);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            // A step of 0.001 may move the value by 0.01 at most, which a break at a cell border
            // would exceed.
            EXPECT_NEAR(v, n.Sample(x + 0.001f, y), 0.01f);
            float f = n.Fractal(x, y, 4);
            ASSERT_GE(f, 0.0f);
            ASSERT_LE(f, 1.0f);
        }
    EXPECT_NE(ValueNoise(5).Sample(0.5f, 0.5f), ValueNoise(6).Sample(0.5f, 0.5f));
}

// The period is 4 in the coordinates passed in. Shifting by 8 tests two periods at once and
// reaches negative coordinates.
TEST(ValueNoise, PeriodicNoiseTilesInBothAxesAtEveryOctave) {
    ValueNoise n(11, 4);
    for (float y = 0; y < 4; y += 0.5f)
        for (float x = 0; x < 4; x += 0.3f) {
            EXPECT_NEAR(n.Sample(x, y), n.Sample(x + 4, y), 1e-5f);
            EXPECT_NEAR(n.Sample(x, y), n.Sample(x, y - 8), 1e-5f);
            // A sum of octaves repeats after 4 only if the finer octaves repeat there as well.
            EXPECT_NEAR(n.Fractal(x, y, 3), n.Fractal(x + 4, y + 4, 3), 1e-5f);
        }
}

TEST(ValueNoise, GridGivesExactlyTheFractalOfEveryPoint) {
    // x0 and y0 are the first point and may be negative; `scale` turns points into noise
    // coordinates. For seed 4 the first column is x = -1, which is sampled at -1/6.
    struct Case { std::uint32_t seed; int period; int x0, y0, w, h; float scale; int octaves; };
    const Case cases[] = {
        {3, 0, 0, 0, 37, 23, 1.0f / 40, 3},   // big cells, as a wash
        {4, 8, -1, -1, 19, 17, 1.0f / 6, 4},  // tiling, with the border a relief reads
        {5, 0, -7, 3, 9, 5, 3.0f, 2},         // cells smaller than a point
        {6, 0, 0, 0, 1, 1, 0.25f, 1},
    };
    for (const Case& c : cases) {
        ValueNoise n(c.seed, c.period);
        std::vector<float> grid = n.FractalGrid(c.x0, c.y0, c.w, c.h, c.scale, c.octaves);
        ASSERT_EQ(grid.size(), static_cast<size_t>(c.w * c.h));
        for (int j = 0; j < c.h; ++j)
            for (int i = 0; i < c.w; ++i) {
                float x = static_cast<float>(c.x0 + i), y = static_cast<float>(c.y0 + j);
                // The comparison is exact, with no tolerance, so a faster way of filling the grid
                // must still do its arithmetic as Fractal does. The grid is stored row by row.
                ASSERT_EQ(grid[j * c.w + i], n.Fractal(x * c.scale, y * c.scale, c.octaves))
                    << "seed " << c.seed << " at " << i << "," << j;
            }
    }
    // A width of 0 gives an empty grid even though the height is 5.
    EXPECT_TRUE(ValueNoise(1).FractalGrid(0, 0, 0, 5, 1.0f, 2).empty());
}

TEST(Image, RepeatedBlendsMatchFreshOnes) {
    // The same colour over pixels that differ, then over equal ones, must give what a
    // picture that never saw the earlier blends gives.
    const Color c{0.3f, 0.6f, 0.9f, 0.4f};
    // Equal neighbours, a different ground, the first ground again and a transparent one: a blend
    // that reuses its last result for the wrong pixel would show at one of these changes.
    const Rgba8 grounds[] = {{10, 20, 30, 255}, {10, 20, 30, 255}, {200, 0, 0, 128}, {10, 20, 30, 255}, {}};
    Image row(5, 1);
    for (int x = 0; x < 5; ++x) row.Set(x, 0, grounds[x]);
    for (int x = 0; x < 5; ++x) row.Blend(x, 0, c, 0.75f);
    for (int x = 0; x < 5; ++x) {
        // A new one-pixel image has no earlier blend to reuse, so it supplies the reference value.
        Image one(1, 1, grounds[x]);
        one.Blend(0, 0, c, 0.75f);
        EXPECT_EQ(row.At(x, 0), one.At(0, 0)) << x;
    }
    // Just the blue channel differs from `c`, the smallest change of colour that must still be
    // noticed when a result is reused.
    row.Blend(0, 0, {0.3f, 0.6f, 0.1f, 0.4f}, 0.75f);  // another colour over the same ground
    Image other(1, 1, grounds[0]);
    other.Blend(0, 0, c, 0.75f);
    other.Blend(0, 0, {0.3f, 0.6f, 0.1f, 0.4f}, 0.75f);
    EXPECT_EQ(row.At(0, 0), other.At(0, 0));
    // Pixels 0 and 1 had the same ground and the same first blend, so the second blend alone makes
    // them differ.
    EXPECT_NE(row.At(0, 0), row.At(1, 0));
}

TEST(Image, BytesRoundHalfAwayFromZero) {
    // Quantising a colour to bytes rounds as lround does, at the halves and near them.
    for (int b = 0; b < 255; ++b) {
        // The value halfway between the bytes b and b + 1. For b = 0 it is 0.5 / 255, which must
        // round up to 1; its two neighbouring floats check that the step lies at the half and not
        // beside it.
        float half = (b + 0.5f) / 255.0f;
        for (float v : {half, std::nextafter(half, 0.0f), std::nextafter(half, 1.0f)})
            EXPECT_EQ(Rgba8::From({v, 0, 0, 1}).r, static_cast<int>(std::lround(v * 255.0f))) << v;
    }
    // Values outside 0 to 1 are clamped before they become bytes: -1 gives 0 and 2 gives 255.
    EXPECT_EQ(Rgba8::From({-1, 2, 0.5f / 255.0f, 1}), (Rgba8{0, 255, 1, 255}));
}

TEST(Image, BlendMixesByAlphaAndIgnoresOutsidePixels) {
    Image img(2, 2, {0, 0, 255, 255});
    // Half red over opaque blue gives 255 * 0.5 = 127.5 in both channels, hence 128 with a
    // tolerance of 1.
    img.Blend(0, 0, {1, 0, 0, 0.5f});
    Rgba8 p = img.At(0, 0);
    EXPECT_NEAR(p.r, 128, 1);
    EXPECT_NEAR(p.b, 128, 1);
    EXPECT_EQ(p.a, 255);
    img.Set(5, 5, {1, 2, 3, 4});  // outside: no effect, no crash
    // Reading outside the image gives a fully zero pixel, so callers need no bounds check of their
    // own.
    EXPECT_EQ(img.At(5, 5), Rgba8{});
    Image empty(3, 3);
    empty.Blend(1, 1, {0, 1, 0, 0.25f});
    EXPECT_NEAR(empty.At(1, 1).g, 255, 1);  // over transparent the colour stays pure
    EXPECT_NEAR(empty.At(1, 1).a, 64, 1);
}

TEST(Image, CopyPlacesEveryPixelAndClipsAtEachEdge) {
    Image src(5, 4);
    // The red values run from 1 to 44 without repeating and leave out 7, the blank value, so a
    // misplaced pixel cannot pass for a right one.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) src.Set(x, y, {static_cast<std::uint8_t>(10 * x + y + 1), 0, 0, 255});
    const Rgba8 blank{7, 7, 7, 7};
    // Inside, hanging over each edge, over two corners, and wholly outside.
    for (auto [dx, dy] : std::vector<std::pair<int, int>>{{1, 2}, {-2, 0}, {4, 1}, {0, -3}, {2, 6}, {-3, -2}, {5, 5}, {9, 0}}) {
        SCOPED_TRACE(testing::Message() << dx << "," << dy);
        Image dst(8, 8, blank);
        dst.Copy(src, dx, dy);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // With dx = -2 the source's columns 2 to 4 land in columns 0 to 2, and its first
                // two columns are cut off.
                const bool covered = x >= dx && y >= dy && x < dx + 5 && y < dy + 4;
                const Rgba8 want = covered ? src.At(x - dx, y - dy) : blank;
                EXPECT_EQ(dst.At(x, y).r, want.r) << x << "," << y;
                EXPECT_EQ(dst.At(x, y).a, want.a) << x << "," << y;
            }
    }
}

TEST(Painter, ShapesCoverInsideLeaveOutsideAndSmoothEdges) {
    Image img(32, 32);
    Painter p(img);
    p.FillCircle({16, 16}, 8, kRed);
    EXPECT_EQ(img.At(16, 16), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(img.At(2, 2).a, 0);
    // A pixel whose centre lies on the rim is half covered.
    int edgeAlpha = img.At(21, 21).a;  // centre (21.5, 21.5): distance ~7.78
    // The limits are wide because the exact share depends on how coverage is measured; the pixel
    // just has to be neither empty nor full.
    EXPECT_GT(edgeAlpha, 40);
    EXPECT_LT(edgeAlpha, 240);

    Image r(8, 8);
    // The rectangle lies on whole pixels, columns 2 to 5 and rows 2 to 4, so its edges must not be
    // smoothed.
    Painter(r).FillRect(2, 2, 4, 3, kRed);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool inside = x >= 2 && x < 6 && y >= 2 && y < 5;
            EXPECT_EQ(r.At(x, y).a, inside ? 255 : 0) << x << "," << y;
        }
}

TEST(Painter, PolygonLineAndRingFollowTheirGeometry) {
    Image img(20, 20);
    Painter p(img);
    p.FillPolygon({{2, 2}, {18, 2}, {2, 18}}, kRed);  // triangle in the upper-left half
    // The slanted side is the line x + y = 20. This pixel's centre sums to 9, inside, while the
    // one at (16, 16) sums to 33, outside.
    EXPECT_EQ(img.At(4, 4).a, 255);
    EXPECT_EQ(img.At(16, 16).a, 0);

    Image line(20, 20);
    // Width 2 around y = 10 covers y from 9 to 11, so row 9 is fully covered and row 13 is
    // untouched.
    Painter(line).StrokeLine({2, 10}, {18, 10}, 2, kRed);
    EXPECT_EQ(line.At(10, 9).a, 255);
    EXPECT_EQ(line.At(10, 13).a, 0);

    Image ring(20, 20);
    Painter(ring).StrokeCircle({10, 10}, 6, 2, kRed);
    EXPECT_EQ(ring.At(10, 10).a, 0);
    EXPECT_EQ(ring.At(15, 9).a, 255);  // centre (15.5, 9.5) is ~5.5 out, inside the 5..7 band
}

TEST(Painter, GradientsHitTheirEndColours) {
    Image img(10, 1);
    // The end points are the centres of the first and last pixel, so those two pixels get the end
    // colours exactly.
    Painter(img).LinearGradient({0.5f, 0}, {9.5f, 0}, Color::Black(), Color::White());
    EXPECT_EQ(img.At(0, 0).r, 0);
    EXPECT_EQ(img.At(9, 0).r, 255);
    EXPECT_LT(img.At(3, 0).r, img.At(6, 0).r);

    Image rad(21, 21);
    Painter(rad).RadialGradient({10.5f, 10.5f}, 10, Color::White(), Color::Black());
    EXPECT_EQ(rad.At(10, 10).r, 255);
    // The corner's centre is about 14.1 from the middle, beyond the radius of 10; outside the
    // circle the end colour continues.
    EXPECT_EQ(rad.At(0, 0).r, 0);
}

TEST(Painter, NoiseFillAndSpeckleAreDeterministic) {
    // One seed feeds both the noise and the speckles, and the whole pixel array is returned, so a
    // difference in either is caught.
    auto paint = [](std::uint64_t seed) {
        Image img(16, 16);
        Painter p(img);
        p.NoiseFill(ValueNoise(static_cast<std::uint32_t>(seed)), 4, 3, Color::Black(), Color::White());
        ArtRandom rng(seed);
        p.Speckle(rng, 5, 0.5f, 1.5f, kRed);
        return img.pixels();
    };
    EXPECT_EQ(paint(3), paint(3));
    EXPECT_NE(paint(3), paint(4));
}

TEST(Shading, OutlineRingsTheShapeAndKeepsItsInside) {
    Image img(12, 12);
    Painter(img).FillRect(4, 4, 4, 4, kRed);
    // The square covers columns 4 to 7. An outline one pixel wide fills column 3 and leaves column
    // 1 transparent.
    Shading::Outline(img, Color::Black(), 1);
    EXPECT_EQ(img.At(5, 5), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(img.At(3, 5), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(img.At(1, 5).a, 0);
}

TEST(Shading, BevelLightsTheUpperLeftAndDarkensTheLowerRight) {
    Image img(12, 12);
    Painter(img).FillRect(2, 2, 8, 8, {0.5f, 0.5f, 0.5f, 1});
    Rgba8 before = img.At(5, 5);
    // The bevel is 2 pixels wide on a square that covers 2 to 9. Pixel (5, 5) lies three pixels in
    // from the upper left edges, so it has to keep its colour.
    Shading::Bevel(img, 2, 0.5f);
    EXPECT_GT(Lum(img.At(2, 2)), Lum(before));
    EXPECT_LT(Lum(img.At(9, 9)), Lum(before));
    EXPECT_EQ(img.At(5, 5), before);
}

TEST(Shading, EdgeDarkenShadowAndTint) {
    Image img(10, 10, {200, 200, 200, 255});
    // The darkening is strongest at the border and fades over 3 pixels, so column 0 ends darker
    // than column 2 and the middle stays at 200.
    Shading::EdgeDarken(img, 3, 0.5f);
    EXPECT_LT(img.At(0, 5).r, img.At(2, 5).r);
    EXPECT_EQ(img.At(5, 5).r, 200);

    Image dot(10, 10);
    dot.Set(2, 2, {255, 255, 255, 255});
    // The offset (2, 1) moves the dot's shadow from (2, 2) to (4, 3). The shadow goes beneath the
    // picture, so the white dot survives.
    Shading::DropShadow(dot, 2, 1, Color::Black());
    EXPECT_EQ(dot.At(4, 3), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(dot.At(2, 2), (Rgba8{255, 255, 255, 255}));

    Image t(1, 1, {200, 100, 50, 255});
    // Each channel is multiplied, alpha too: 200 * 0.5 = 100, and 255 * 0.5 = 127.5 rounds to 128.
    Shading::Tint(t, {0.5f, 1, 1, 0.5f});
    EXPECT_EQ(t.At(0, 0), (Rgba8{100, 100, 50, 128}));
}

TEST(Shading, ReliefChangesBrightnessButNotAlpha) {
    Image img(16, 16, {128, 128, 128, 200});
    Shading::Relief(img, ValueNoise(2), 4, 2, 1.0f);
    // The image starts as one flat grey, so the different red levels counted here come from the
    // relief.
    std::set<int> levels;
    for (const Rgba8& p : img.pixels()) {
        EXPECT_EQ(p.a, 200);
        levels.insert(p.r);
    }
    EXPECT_GT(levels.size(), 3u);
}

TEST(AtlasBuilder, PacksWithoutOverlapAndCopiesPixels) {
    AtlasBuilder b;
    for (int i = 0; i < 12; ++i) {
        // The sizes run from 8 x 6 to 41 x 21. The red value i * 20 reaches 220 at most, fits a
        // byte and identifies the piece.
        Image img(8 + i * 3, 6 + (i % 4) * 5, {static_cast<std::uint8_t>(i * 20), 0, 0, 255});
        ASSERT_TRUE(b.Add("p" + std::to_string(i), img));
    }
    std::string error;
    auto atlas = b.Build(256, error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->regions.size(), 12u);
    std::vector<AtlasRegion> rs;
    for (const auto& [name, r] : atlas->regions) {
        EXPECT_GE(r.x, AtlasBuilder::kPadding);
        EXPECT_LE(r.x + r.w + AtlasBuilder::kPadding, atlas->image.width());
        EXPECT_LE(r.y + r.h + AtlasBuilder::kPadding, atlas->image.height());
        // The number in the name, 7 for "p7", gives back the red value this region must contain.
        int i = std::stoi(name.substr(1));
        EXPECT_EQ(atlas->image.At(r.x + r.w / 2, r.y + r.h / 2).r, i * 20);
        // The border is copied into the padding.
        EXPECT_EQ(atlas->image.At(r.x - 1, r.y - 1), atlas->image.At(r.x, r.y));
        rs.push_back(r);
    }
    for (size_t i = 0; i < rs.size(); ++i)
        for (size_t j = i + 1; j < rs.size(); ++j) {
            const auto &a = rs[i], &c = rs[j];
            // Both pieces bring their own padding, so two regions lie at least twice kPadding
            // apart. Being apart along one axis is enough.
            bool apart = a.x + a.w + 2 * AtlasBuilder::kPadding <= c.x || c.x + c.w + 2 * AtlasBuilder::kPadding <= a.x ||
                         a.y + a.h + 2 * AtlasBuilder::kPadding <= c.y || c.y + c.h + 2 * AtlasBuilder::kPadding <= a.y;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
}

TEST(AtlasBuilder, RejectsDuplicatesEmptiesAndWhatDoesNotFit) {
    AtlasBuilder b;
    EXPECT_TRUE(b.Add("a", Image(4, 4)));
    // A name can be used once, even with a picture of the same size; an image without pixels is
    // refused as well.
    EXPECT_FALSE(b.Add("a", Image(4, 4)));
    EXPECT_FALSE(b.Add("e", Image()));
    EXPECT_TRUE(b.Add("big", Image(60, 60)));
    std::string error;
    // A 60-pixel piece cannot fit into 32. The failed build leaves the pieces in place, so the
    // same builder succeeds at 128 below.
    EXPECT_FALSE(b.Build(32, error));
    EXPECT_NE(error.find("do not fit"), std::string::npos);
    EXPECT_TRUE(b.Build(128, error));
}

// "x" and "y" have the same size, so sorting by size alone would leave their order to chance or to
// the order of adding.
TEST(AtlasBuilder, LayoutDoesNotDependOnAddOrder) {
    AtlasBuilder a, b;
    a.Add("x", Image(10, 10));
    a.Add("y", Image(10, 10));
    a.Add("z", Image(5, 20));
    b.Add("z", Image(5, 20));
    b.Add("y", Image(10, 10));
    b.Add("x", Image(10, 10));
    std::string e;
    auto ra = a.Build(64, e), rb = b.Build(64, e);
    ASSERT_TRUE(ra && rb);
    for (const char* n : {"x", "y", "z"}) {
        EXPECT_EQ(ra->Find(n)->x, rb->Find(n)->x);
        EXPECT_EQ(ra->Find(n)->y, rb->Find(n)->y);
    }
}

namespace {
// Twelve pieces of different sizes; piece `wrong` (if any) paints itself 3 pixels too wide.
AtlasRecipe TwelvePieces(int maxSize, int wrong = -1) {
    AtlasRecipe r(maxSize);
    for (int i = 0; i < 12; ++i) {
        // The pieces get wider as they get flatter: piece 0 is 8 x 30 and piece 11 is 63 x 8.
        const int w = 8 + 5 * i, h = 30 - 2 * i;
        // The painter captures by value because it runs later, possibly on a worker, when the
        // loop's variables no longer exist.
        r.Add("piece" + std::to_string(i), w, h, [i, w, h, wrong] {
            Image img(w + (i == wrong ? 3 : 0), h);
            Painter(img).FillCircle({4.0f + i, 6}, 3.0f + i * 0.5f, Color(0.1f * i, 0.5f, 1 - 0.05f * i, 1));
            return img;
        });
    }
    return r;
}

// With equal counts, finding each name of `a` in `b` proves that both hold the same names.
void ExpectSameRegions(const AtlasLayout& a, const AtlasLayout& b) {
    EXPECT_EQ(a.size, b.size);
    ASSERT_EQ(a.regions.size(), b.regions.size());
    for (const auto& [name, r] : a.regions) {
        const AtlasRegion* g = b.Find(name);
        ASSERT_NE(g, nullptr) << name;
        EXPECT_EQ(std::tie(g->x, g->y, g->w, g->h), std::tie(r.x, r.y, r.w, r.h)) << name;
    }
}
}  // namespace

// Three ways to the same result: Layout from the sizes alone, Build painting on the spot, and
// Build after Start has handed the painting to workers. Positions and pixels must agree whichever
// way is taken.
TEST(AtlasRecipe, TheLayoutIsKnownFirstAndTheWorkersPaintWhatTheSpotPaints) {
    std::string error;
    AtlasRecipe plain = TwelvePieces(256);
    const std::optional<AtlasLayout> layout = plain.Layout(error);
    ASSERT_TRUE(layout) << error;
    const std::optional<Atlas> want = plain.Build(error);
    ASSERT_TRUE(want) << error;
    EXPECT_TRUE(error.empty()) << error;
    ExpectSameRegions(*layout, *want);
    EXPECT_EQ(want->image.width(), layout->size);
    AtlasRecipe ahead = TwelvePieces(256);
    ahead.Start();
    ahead.Start();  // once is enough; a second start changes nothing
    // The first round can use the pieces painted ahead, the second has to paint them again; both
    // must match the atlas built without Start.
    for (int build = 0; build < 2; ++build) {  // the second paints anew
        SCOPED_TRACE(build);
        const std::optional<Atlas> got = ahead.Build(error);
        ASSERT_TRUE(got) << error;
        EXPECT_EQ(got->image.pixels(), want->image.pixels());
        ExpectSameRegions(*want, *got);
    }
    // Too small an atlas is the builder's error, laid out, started or not.
    AtlasRecipe small = TwelvePieces(32);
    EXPECT_FALSE(small.Layout(error));
    EXPECT_NE(error.find("do not fit"), std::string::npos) << error;
    for (bool start : {false, true}) {
        AtlasRecipe tooSmall = TwelvePieces(32);
        if (start) tooSmall.Start();
        // The string still holds the message from the Layout call or the previous round, which
        // would satisfy the search below by itself.
        error.clear();
        EXPECT_FALSE(tooSmall.Build(error));
        EXPECT_NE(error.find("do not fit"), std::string::npos) << error;
    }
}

// Layout works from the declared sizes, so a piece that paints itself wrongly cannot shift the
// others.
TEST(AtlasRecipe, APieceOfTheWrongSizeKeepsTheLayoutAndIsNamed) {
    std::string error;
    AtlasRecipe wrong = TwelvePieces(256, 4);
    const std::optional<AtlasLayout> layout = wrong.Layout(error);
    ASSERT_TRUE(layout) << error;
    for (bool start : {false, true}) {
        SCOPED_TRACE(start);
        AtlasRecipe r = TwelvePieces(256, 4);
        if (start) r.Start();
        const std::optional<Atlas> got = r.Build(error);
        // A wrong size does not stop the build: the atlas is returned and `error` is filled as
        // well, so a caller must look at both.
        ASSERT_TRUE(got);
        // Piece 4 is declared as 8 + 5 * 4 = 28 wide and 30 - 2 * 4 = 22 high, and it paints 28 +
        // 3 = 31 wide.
        EXPECT_NE(error.find("piece4 is 31 x 22 pixels, not 28 x 22"), std::string::npos) << error;
        ExpectSameRegions(*layout, *got);
    }
}
