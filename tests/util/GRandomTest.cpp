// Tests of the seeded random generator against known drand48 sequences.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "util/GRandom.h"

using g::utils::GRandom;

TEST(GRandomTest, KnownSequencesForSeed42) {
    {
        GRandom r(42);
        EXPECT_EQ(r.nextInt(), -1170105035);
        EXPECT_EQ(r.nextInt(), 234785527);
    }
    {
        GRandom r(42);
        std::vector<int> got;
        for (int i = 0; i < 5; ++i) got.push_back(r.nextInt(10));
        EXPECT_EQ(got, (std::vector<int>{0, 3, 8, 4, 0}));
    }
    {
        GRandom r(42);
        EXPECT_DOUBLE_EQ(r.nextDouble(), 0.7275636800328681);
    }
    {
        GRandom r(42);  // power of two: the high bits, not a remainder
        std::vector<int> got;
        for (int i = 0; i < 3; ++i) got.push_back(r.nextInt(16));
        EXPECT_EQ(got, (std::vector<int>{11, 0, 10}));
    }
    {
        GRandom r(42);
        std::array<std::uint8_t, 4> bytes{};
        r.nextBytes(bytes);
        EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{53, 157, 65, 186}));
    }
}

TEST(GRandomTest, RejectedDrawsAreRedrawn) {
    // Just above 2^30 about half the draws fall in the uneven top range; seed 42 rejects
    // five on the way to these values (worked out with a separate model of the generator).
    GRandom r(42);
    std::vector<int> got;
    for (int i = 0; i < 5; ++i) got.push_back(r.nextInt((1 << 30) + 1));
    EXPECT_EQ(got, (std::vector<int>{117392763, 102948884, 662969970, 595021505, 196118093}));
    EXPECT_EQ(r.nextInt(), -415012931);
}

TEST(GRandomTest, KnownFirstIntForSeed0) {
    GRandom r(0);
    EXPECT_EQ(r.nextInt(), -1155484576);
}

TEST(GRandomTest, ShortByteGroupUsesLowBytesOfItsDraw) {
    GRandom a(42), b(42);
    std::array<std::uint8_t, 6> bytes{};
    a.nextBytes(bytes);
    auto first = static_cast<std::uint32_t>(b.nextInt());
    auto second = static_cast<std::uint32_t>(b.nextInt());
    EXPECT_EQ(bytes[3], static_cast<std::uint8_t>(first >> 24));
    EXPECT_EQ(bytes[4], static_cast<std::uint8_t>(second));
    EXPECT_EQ(bytes[5], static_cast<std::uint8_t>(second >> 8));
    EXPECT_EQ(a.nextInt(), b.nextInt()) << "a short group still costs exactly one draw";
}

TEST(GRandomTest, FloatAndBooleanFollowTheTopBits) {
    GRandom a(42), b(42);
    // First 24 and 1 bits of the same steps that nextInt() takes 32 bits of.
    const auto top = static_cast<std::uint32_t>(b.nextInt());
    EXPECT_FLOAT_EQ(a.nextFloat(), static_cast<float>(top >> 8) / 16777216.0f);
    const auto next = static_cast<std::uint32_t>(b.nextInt());
    EXPECT_EQ(a.nextBoolean(), (next >> 31) != 0);
}

TEST(GRandomTest, SameSeedSameSequenceAndSetSeedRestarts) {
    GRandom a(7), b(7);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) {
        first.push_back(a.nextInt(1000));
        EXPECT_EQ(first.back(), b.nextInt(1000));
    }
    a.setSeed(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.nextInt(1000), first[i]) << i;
}

TEST(GRandomTest, BoundedDrawsStayInRange) {
    GRandom r(12345);
    // Near 2^31 most draws fall in the rejected top range; the loop must still end.
    const int big = (1 << 30) + 1;
    for (int i = 0; i < 1000; ++i) {
        int v = r.nextInt(big);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, big);
        double d = r.nextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        float f = r.nextFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
    EXPECT_EQ(r.nextInt(0), 0);
    EXPECT_EQ(r.nextInt(-5), 0);
}

TEST(GRandomTest, ScrambleAndUniquifier) {
    EXPECT_EQ(GRandom::initialScramble(0), 0x5DEECE66DLL);
    EXPECT_EQ(GRandom::initialScramble(-1), 281449761806738LL) << "only the low 48 bits are kept";
    const std::int64_t before = GRandom::seedUnique;
    EXPECT_EQ(GRandom::seedUniquifier(), 8006678197202707420LL);
    EXPECT_EQ(GRandom::seedUnique, before);
    EXPECT_EQ(GRandom::seedUniquifier(), 8006678197202707420LL);
}
