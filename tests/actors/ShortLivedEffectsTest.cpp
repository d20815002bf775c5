// The floating gold text, and the two behaviours that end brief effects.
#include "actors/FlyText.h"
#include "actors/KillByAnim.h"
#include "actors/KillMe.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Scene.h"
#include "engine/render/TextMesh.h"
#include "support/TestEngine.h"

namespace {

using eng::Vec3;

// Checks how brief effects end: after a delay, on an event in an animation clip, or when a text
// has faded out. Each test puts the behaviour on a fresh object in a running scene, steps frames
// of a sixtieth of a second and watches a handle, which turns false when the object is gone. The
// fade's colour arithmetic is also checked by itself, without frames.
class Effects : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().AddSystem<eng::AnimationSystem>();
        engine().StartScene();
    }
};

TEST_F(Effects, KillMeEndsItsObjectAfterItsDelay) {
    eng::GameObject* o = scene().CreateObject("sparks(Clone)");
    // Half a second is 30 frames. The object must be there after 29 and gone after 31, which
    // leaves a frame of slack on each side.
    o->AddComponent<KillMe>()->delay = 0.5f;
    eng::Handle<eng::GameObject> h = o;
    Frames(29);
    EXPECT_TRUE(h);
    Frames(2);
    EXPECT_FALSE(h);
}

TEST_F(Effects, KillByAnimEndsItsObjectWhenItsClipSaysSo) {
    eng::GameObject* o = scene().CreateObject("puff");
    o->AddComponent<KillByAnim>();
    auto* anim = o->AddComponent<eng::Animation>();
    // The event at 0.4 s falls on frame 24, between the checks at 20 and 26. The clip itself runs
    // to frame 30, so it is the event that removes the object and not the clip's end.
    anim->AddClip(eng::AnimationClip("Puff", 0.5f).Event(0.4f, "kill"));
    anim->Play("Puff");
    eng::Handle<eng::GameObject> h = o;
    Frames(20);
    EXPECT_TRUE(h);
    Frames(6);
    EXPECT_FALSE(h);
    // Call answers false for an operation it does not know.
    EXPECT_FALSE(KillByAnim().Call("something else"));
}

TEST_F(Effects, TheFadeStepsDownByWholeValues) {
    using C = FlyText::Color32;
    struct Case {
        C from, to;
        float t;
        C out;
    };
    // Cutting matters to the fade: rounding would turn 0.917 back into 1, and alpha could stay
    // there for good.
    const Case cases[] = {
        {{255, 200, 50, 255}, {255, 200, 50, 0}, 0.0833f, {255, 200, 50, 233}},  // 255 - 21.24 = 233.76, cut
        {{255, 200, 50, 1}, {255, 200, 50, 0}, 0.0833f, {255, 200, 50, 0}},      // 0.917 cuts to 0
        {{0, 0, 0, 100}, {100, 50, 10, 0}, 0.5f, {50, 25, 5, 50}},
        {{10, 10, 10, 10}, {20, 20, 20, 20}, 2.0f, {20, 20, 20, 20}},            // t is held to 1
    };
    for (const Case& c : cases) EXPECT_EQ(FlyText::Lerp(c.from, c.to, c.t), c.out);
}

TEST_F(Effects, FlyTextRisesHoldsFadesAndGoes) {
    eng::GameObject* o = scene().CreateObject("flyTextTemplate(Clone)");
    o->transform().SetPosition({1, 2, 0});
    auto* label = o->AddComponent<eng::TextMesh>();
    label->color = eng::Color::FromBytes(255, 210, 80, 255);
    label->SetText("+50$");
    auto* fly = o->AddComponent<FlyText>();
    // The label gets its colour before FlyText is added, because the end colour is taken from it:
    // the same red, green and blue with alpha 0.
    EXPECT_EQ(fly->endColor, (FlyText::Color32{255, 210, 80, 0}));
    eng::Handle<eng::GameObject> h = o;
    Frames(30);  // half a second: risen a quarter unit at full colour
    EXPECT_NEAR(o->transform().position().y, 2.25f, 0.01f);
    EXPECT_EQ(label->color.a, 1.0f);
    Frames(18);  // past the 0.7 s hold: fading
    EXPECT_LT(label->color.a, 1.0f);
    EXPECT_FLOAT_EQ(label->color.r, 1.0f);
    int frames = 48;
    while (h && frames < 600) {
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(h);
    EXPECT_LT(frames, 200) << "the cut to whole values brings alpha to 0 within a couple of seconds";
}

TEST_F(Effects, FlyTextRisesAlongItsOwnUpAxis) {
    eng::GameObject* o = scene().CreateObject("flyTextTemplate(Clone)");
    // A quarter turn swings the up axis to -x, so the quarter unit risen in 30 frames shows as x =
    // -0.25.
    o->transform().SetEulerAngles({0, 0, 90});
    o->AddComponent<eng::TextMesh>()->SetText("+1$");
    o->AddComponent<FlyText>();
    Frames(30);
    EXPECT_NEAR(o->transform().position().x, -0.25f, 0.01f);
}

}  // namespace
