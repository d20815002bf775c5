// Light map values: falloff, darkness, colour sums and the texel grid.
#include <gtest/gtest.h>

#include "engine/render/LightMap.h"

using namespace eng;

TEST(LightMap, FalloffFromCentreToRadius) {
    struct Case {
        float distance, radius, expected;
    };
    const Case cases[] = {
        {0, 2, 1}, {1, 2, 0.5625f}, {2, 2, 0}, {3, 2, 0}, {0, 0, 0}, {1, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(LightMap::Falloff(c.distance, c.radius), c.expected) << c.distance << "/" << c.radius;
}

TEST(LightMap, DarknessSetsTheUnlitLevelAndLightsAddUpToWhite) {
    std::vector<LightSample> none;
    EXPECT_EQ(LightMap::ValueAt({0, 0}, none, 1.0f), (Color{0, 0, 0, 1}));
    EXPECT_EQ(LightMap::ValueAt({0, 0}, none, 0.0f), (Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(LightMap::ValueAt({0, 0}, none, 0.75f).g, 0.25f);

    std::vector<LightSample> torch{{{1, 0}, 2, {1, 0.5f, 0, 1}, 0.8f}};
    Color c = LightMap::ValueAt({1, 0}, torch, 0.9f);
    EXPECT_NEAR(c.r, 0.1f + 0.8f, 1e-5f);
    EXPECT_NEAR(c.g, 0.1f + 0.4f, 1e-5f);
    EXPECT_NEAR(c.b, 0.1f, 1e-5f);
    EXPECT_NEAR(LightMap::ValueAt({5, 0}, torch, 0.9f).r, 0.1f, 1e-5f);  // outside its radius

    std::vector<LightSample> two{{{0, 0}, 4, Color::White(), 0.7f}, {{0, 0}, 4, Color::White(), 0.7f}};
    EXPECT_EQ(LightMap::ValueAt({0, 0}, two, 1.0f).r, 1.0f);  // clamped
    EXPECT_EQ(LightMap::ValueAt({0, 0}, {{{0, 0}, 4, Color::White(), -3}}, 0.5f).r, 0.5f);  // no negative light
}

TEST(LightMap, TexelsMatchThePointFormulaAtTheirCentres) {
    // 16 x 9 texels over the world rectangle x in [-8, 8], y in [-4.5, 4.5].
    LightMap::Frame frame{{-8, 4.5f}, {1, 0}, {0, -1}};
    std::vector<LightSample> lights{{{-3, 1}, 3, {1, 0.8f, 0.5f, 1}, 1}, {{4, -2}, 2.5f, {0.5f, 0.5f, 1, 1}, 0.9f}};
    LightMap map;
    map.Build(16, 9, frame, lights, 0.92f);
    ASSERT_EQ(map.rgba().size(), 16u * 9 * 4);
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 16; ++i) {
            Vec2 w{-8 + i + 0.5f, 4.5f - j - 0.5f};
            Color want = LightMap::ValueAt(w, lights, 0.92f);
            Color got = map.At(i, j);
            EXPECT_NEAR(got.r, want.r, 0.5f / 255 + 1e-6f) << i << "," << j;
            EXPECT_NEAR(got.b, want.b, 0.5f / 255 + 1e-6f) << i << "," << j;
            EXPECT_EQ(got.a, 1.0f);
        }
    // The far corner is only as bright as the darkness allows.
    EXPECT_NEAR(map.At(15, 0).r, 0.08f, 1.0f / 255);
}

TEST(LightMap, TurnedFramesAndRebuildsAtAnotherSize) {
    // A view turned a quarter: texel steps run along world y and world x.
    LightMap::Frame frame{{0, 0}, {0, 1}, {1, 0}};
    std::vector<LightSample> lights{{{0.5f, 2.5f}, 1, Color::White(), 1}};
    LightMap map;
    map.Build(4, 4, frame, lights, 1.0f);
    EXPECT_EQ(map.At(2, 0).r, 1.0f);  // world (0.5, 2.5)
    EXPECT_EQ(map.At(0, 2).r, 0.0f);  // world (2.5, 0.5)
    map.Build(2, 1, frame, {}, 0.0f);
    EXPECT_EQ(map.rgba().size(), 8u);
    EXPECT_EQ(map.At(1, 0).g, 1.0f);
    EXPECT_EQ(map.At(5, 5), Color::Black());
}
