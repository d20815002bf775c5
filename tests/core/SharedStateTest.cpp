// The shared random generator, rounding and transforms.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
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

// Checks the seeded random generator, the rounding and angle helpers, and the positions that
// transforms report through a hierarchy. The generator's state is shared by its static calls, so
// the random tests seed it first and then draw in a fixed order. The transform tests build small
// scenes of their own and alter local or world poses, then compare the results with hand-worked
// positions or with matrices multiplied afresh.
TEST(RandomTest, IntegerRangeExcludesTheTopAndCollapsesEmptyRanges) {
    eng::Random::Seed(7);
    std::set<int> seen;
    // With three equally likely values, 2000 draws make missing one of them practically
    // impossible, so the set's size shows that 0, 1 and 2 can each come up.
    for (int i = 0; i < 2000; ++i) {
        int v = eng::Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(eng::Random::Range(5, 5), 5);
    // A top below the bottom gives back the first argument, just as equal ends do.
    EXPECT_EQ(eng::Random::Range(5, 2), 5);
    EXPECT_EQ(eng::Random::Range(-3, -2), -3);
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    eng::Random::Seed(11);
    // Both start outside the range on the wrong side, so the first draw replaces both.
    float lo = 10, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        float v = eng::Random::Range(0.7f, 1.3f);
        ASSERT_GE(v, 0.7f);
        ASSERT_LE(v, 1.3f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Each margin is about 1/6000 of the 0.6 wide range, so an even spread puts some 33 of the
    // 200000 draws in it.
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
    // Ties go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. The products with 0.3f check
    // that small float errors do not shift the result.
    struct Case { float in; int out; } cases[] = {
        {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}, {18.0f, 18},
        {60 * 0.3f, 18}, {6 * 0.3f, 2}, {10 * 0.3f, 3},
    };
    for (auto c : cases) EXPECT_EQ(eng::RoundToInt(c.in), c.out) << c.in;
}

TEST(MathTest, AnglesInterpolateAlongTheShorterArc) {
    // From 350 to 10 the short way is +20, and half of it gives 360: the result is not wrapped to
    // 0.
    EXPECT_NEAR(eng::LerpAngle(350, 10, 0.5f), 360, 1e-4);
    // Exactly half a turn could go either way; the positive answer is expected.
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
    // The world position (5, 5) less the parent's (2, 3) leaves (3, 2): attaching rewrites the
    // local position so that the child stays put.
    EXPECT_EQ(child->transform().localPosition(), (eng::Vec3{3, 2, 0}));
    parent->transform().SetLocalPosition({0, 0, 0});
    EXPECT_EQ(child->transform().position(), (eng::Vec3{3, 2, 0}));
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    eng::Vec3 p = child->transform().position();
    // A quarter turn takes (x, y) to (-y, x), so (3, 2) becomes (-2, 3).
    EXPECT_NEAR(p.x, -2, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    EXPECT_EQ(scene.roots().size(), 1u);
}

// World matrices are kept between asks: each kind of change anywhere above an object
// must show in its next answer, which is checked against the product of the local poses.
TEST(TransformTest, WorldMatricesFollowEveryChangeAbove) {
    eng::Scene scene;
    auto* top = scene.CreateObject("top");
    auto* mid = scene.CreateObject("mid", &top->transform());
    auto* leaf = scene.CreateObject("leaf", &mid->transform());
    auto* other = scene.CreateObject("other");
    other->transform().SetLocalPosition({-4, 1, 0});
    leaf->transform().SetLocalPosition({1, 0, 0});
    // Works from the local poses alone, multiplying each parent on the left while walking up, so a
    // stale world matrix cannot leak into the expected value.
    auto expected = [&](const eng::Transform& t) {
        eng::Mat4 m = eng::Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale());
        for (const eng::Transform* p = t.parent(); p; p = p->parent())
            m = eng::Mat4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
        return m.MultiplyPoint({0.5f, 0.25f, 0});
    };
    // The steps build on one another and their order matters: "other" moves once while unrelated
    // to leaf, and turns only after mid has been placed under it.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"top moves", [&] { top->transform().SetLocalPosition({3, -2, 0}); }},
        {"mid turns", [&] { mid->transform().SetLocalEulerAngles({0, 0, 30}); }},
        {"leaf grows", [&] { leaf->transform().SetLocalScale({2, 2, 1}); }},
        {"a stranger moves", [&] { other->transform().SetLocalPosition({7, 7, 0}); }},
        {"mid goes under another", [&] { mid->transform().SetParent(&other->transform(), false); }},
        {"the new parent turns", [&] { other->transform().SetLocalEulerAngles({0, 0, -45}); }},
        {"leaf is set in world terms", [&] { leaf->transform().SetPosition({10, 0, 0}); }},
        {"mid stands alone", [&] { mid->transform().SetParent(nullptr, true); }},
    };
    (void)leaf->transform().localToWorldMatrix();  // made once before any change
    for (const auto& [what, change] : changes) {
        change();
        // A point off the origin makes turning and scaling visible. Once leaf is doubled, (0.5,
        // 0.25) becomes (1, 0.5), and leaf's offset takes it to (2, 0.5) in mid's space.
        const eng::Vec3 got = leaf->transform().TransformPoint({0.5f, 0.25f, 0});
        const eng::Vec3 want = expected(leaf->transform());
        EXPECT_NEAR(got.x, want.x, 1e-4) << what;
        EXPECT_NEAR(got.y, want.y, 1e-4) << what;
        // The origin through mid's matrix must land on its reported position, so the two ways of
        // asking have to agree after each change too.
        EXPECT_EQ(mid->transform().localToWorldMatrix().MultiplyPoint({}), mid->transform().position()) << what;
    }
}

}  // namespace
