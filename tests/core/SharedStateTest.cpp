// The shared random generator, rounding and transforms.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "support/TestEngine.h"

namespace {

using testing_support::TempFolder;

TEST(RandomTest, IntegerRangeExcludesTheTopAndCollapsesEmptyRanges) {
    eng::Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = eng::Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(eng::Random::Range(5, 5), 5);
    EXPECT_EQ(eng::Random::Range(5, 2), 5);
    EXPECT_EQ(eng::Random::Range(-3, -2), -3);
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    eng::Random::Seed(11);
    float lo = 10, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        float v = eng::Random::Range(0.7f, 1.3f);
        ASSERT_GE(v, 0.7f);
        ASSERT_LE(v, 1.3f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.7001f);
    EXPECT_GT(hi, 1.2999f);
}

TEST(RandomTest, SameSeedSameSequence) {
    eng::Random::Seed(42);
    std::vector<int> a, b;
    for (int i = 0; i < 20; ++i) a.push_back(eng::Random::Range(0, 1000));
    eng::Random::Seed(42);
    for (int i = 0; i < 20; ++i) b.push_back(eng::Random::Range(0, 1000));
    EXPECT_EQ(a, b);
}

TEST(MathTest, RoundingTiesGoToEven) {
    struct Case { float in; int out; } cases[] = {
        {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}, {18.0f, 18},
        {60 * 0.3f, 18}, {6 * 0.3f, 2}, {10 * 0.3f, 3},
    };
    for (auto c : cases) EXPECT_EQ(eng::RoundToInt(c.in), c.out) << c.in;
}

TEST(MathTest, AnglesInterpolateAlongTheShorterArc) {
    EXPECT_NEAR(eng::LerpAngle(350, 10, 0.5f), 360, 1e-4);
    EXPECT_NEAR(eng::DeltaAngle(90, 270), 180, 1e-4);
    EXPECT_NEAR(eng::DeltaAngle(270, 0), 90, 1e-4);
    eng::Vec3 e = eng::Quat::Euler({0, 0, 270}).EulerAngles();
    EXPECT_NEAR(e.z, 270, 1e-3);
}

TEST(TransformTest, ReparentingKeepsTheWorldPose) {
    eng::Scene scene;
    auto* parent = scene.CreateObject("p");
    auto* child = scene.CreateObject("c");
    parent->transform().SetLocalPosition({2, 3, 0});
    child->transform().SetPosition({5, 5, 0});
    child->transform().SetParent(&parent->transform());
    EXPECT_EQ(child->transform().localPosition(), (eng::Vec3{3, 2, 0}));
    parent->transform().SetLocalPosition({0, 0, 0});
    EXPECT_EQ(child->transform().position(), (eng::Vec3{3, 2, 0}));
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    eng::Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, -2, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    EXPECT_EQ(scene.roots().size(), 1u);
}

}  // namespace
