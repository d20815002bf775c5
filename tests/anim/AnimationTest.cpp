// Animation clips on objects: play, queue, stop, events, clocks, child paths and copies.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/render/AnimatedVisual.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestEngine.h"

namespace {

using eng::AnimationClip;
using eng::Vec3;
using eng::WrapMode;

// Counts the named operations the clips call on it.
class Receiver : public eng::Behaviour {
    TW_COMPONENT(Receiver)
public:
    // Names in the order they arrived. Nothing clears the list, so a later check in the same test
    // sees the running total, as where 3 becomes 4 for the looping clip.
    std::vector<std::string> calls;
    // Optional hook, empty by default. It runs inside Call, so a test can play another clip or
    // destroy the object while the event is still being delivered.
    std::function<void(std::string_view)> onCall;
    // Returns false for a name outside the three, and such a name is not recorded. The name is
    // stored before the hook runs, so the count holds even if the hook changes the animation.
    bool Call(std::string_view op) override {
        if (op != "Attack" && op != "IfClose" && op != "Mark") return false;
        calls.emplace_back(op);
        if (onCall) onCall(op);
        return true;
    }
    int Count(std::string_view op) const { return static_cast<int>(std::count(calls.begin(), calls.end(), op)); }
};

// A drawn thing with a colour and a frame list, as a sprite renderer would be.
class FakeVisual : public eng::Component, public eng::AnimatedVisual {
    TW_COMPONENT(FakeVisual)
public:
    eng::Color color = eng::Color::White();
    // -1 means no frame has been delivered yet, since the clips here use indices from 0.
    int frame = -1;
    eng::Color animatedColor() const override { return color; }
    void SetAnimatedColor(eng::Color c) override { color = c; }
    // Takes whatever index it is given without a range check, so a test sees the number the clip
    // delivered.
    bool SetAnimatedFrame(int i) override {
        frame = i;
        return true;
    }
};

class AnimationTest : public testing_support::EngineTest {
protected:
    // The base SetUp comes first because engine() and scene() are used right after it. The system,
    // components and clips are all in place before the scene starts.
    void SetUp() override {
        EngineTest::SetUp();
        engine().AddSystem<eng::AnimationSystem>();
        obj_ = scene().CreateObject("Zombie");
        anim_ = obj_->AddComponent<eng::Animation>();
        receiver_ = obj_->AddComponent<Receiver>();
        // Moves x from 0 to 1 over 0.5 s; the blow lands at 0.25 s.
        anim_->AddClip(AnimationClip("ZombieAttack", 0.5f)
                           .Position("", {{0, {0, 0, 0}}, {0.5f, {1, 0, 0}}})
                           .Event(0.25f, "Attack"));
        // 90 degrees in 1 s, so the z angle is 90 times the clip time; 0.1 s into the walk gives 9
        // degrees. It has no position track, so it leaves x alone.
        anim_->AddClip(AnimationClip("ZombieWalk", 1.0f, WrapMode::Loop).Rotation("", {{0, {0, 0, 0}}, {1, {0, 0, 90}}}));
        engine().StartScene();
    }
    // While ZombieAttack runs, x is twice the clip time, so 0.125 s reads as 0.25.
    float X() const { return obj_->transform().localPosition().x; }
    // One frame of `seconds`.
    void Step(float seconds) { engine().Frame(seconds); }

    // Set afresh by SetUp and not deleted by the fixture. A test that destroys obj_ must not use
    // the three pointers afterwards.
    eng::GameObject* obj_ = nullptr;
    eng::Animation* anim_ = nullptr;
    Receiver* receiver_ = nullptr;
};

TEST_F(AnimationTest, PlayMovesAlongTheKeysAndStopsAtTheEndOfAOnceClip) {
    // Starts away from the first key, so the check after Play can tell that the clip's first pose
    // was applied without a frame being run.
    obj_->transform().SetLocalPosition({5, 5, 0});
    ASSERT_TRUE(anim_->Play("ZombieAttack"));
    EXPECT_EQ(obj_->transform().localPosition(), Vec3(0, 0, 0)) << "a clip shows its first frame when played";
    EXPECT_TRUE(anim_->IsPlaying("ZombieAttack"));
    EXPECT_FALSE(anim_->IsPlaying("ZombieWalk"));
    Step(0.125f);
    EXPECT_FLOAT_EQ(X(), 0.25f);
    Step(0.125f);
    Step(0.125f);
    EXPECT_FLOAT_EQ(X(), 0.75f);
    EXPECT_TRUE(anim_->isPlaying());
    // 0.375 + 0.2 = 0.575 s overshoots the 0.5 s clip. The pose must be the last key itself, with
    // nothing extrapolated past it.
    Step(0.2f);
    EXPECT_EQ(obj_->transform().localPosition(), Vec3(1, 0, 0)) << "the last key exactly";
    EXPECT_FALSE(anim_->isPlaying());
    // The name stays after the clip has ended, so currentClip alone does not tell whether
    // something is playing.
    EXPECT_EQ(anim_->currentClip(), "ZombieAttack");
}

TEST_F(AnimationTest, AClipStartedDuringAFrameAdvancesFromTheNextFrame) {
    // Played from a per-frame handler: the frame it starts in shows time 0.
    struct Starter : eng::Behaviour {
        TW_COMPONENT(Starter)
        eng::Animation* anim = nullptr;
        // Cleared after the first Update, so Play is called in one frame and the second step shows
        // plain advance.
        bool go = false;
        void Update() override {
            if (go) anim->Play("ZombieAttack");
            go = false;
        }
    };
    auto* s = obj_->AddComponent<Starter>();
    s->anim = anim_;
    s->go = true;
    // Update calls Play during this frame, yet the clip time is still 0 at its end. The 0.1 s of
    // this frame must not count towards the clip.
    Step(0.1f);
    EXPECT_FLOAT_EQ(anim_->time(), 0.0f);
    Step(0.1f);
    EXPECT_FLOAT_EQ(anim_->time(), 0.1f);
}

TEST_F(AnimationTest, PlayQueuedStartsWhenTheRunningClipEndsAndCarriesTheRest) {
    anim_->Play("ZombieAttack");
    ASSERT_TRUE(anim_->PlayQueued("ZombieWalk"));
    EXPECT_EQ(anim_->queuedCount(), 1);
    Step(0.3f);
    EXPECT_TRUE(anim_->IsPlaying("ZombieAttack"));
    EXPECT_FALSE(anim_->IsPlaying("ZombieWalk"));
    Step(0.3f);  // 0.6 s: the attack ended 0.1 s ago
    EXPECT_TRUE(anim_->IsPlaying("ZombieWalk"));
    EXPECT_EQ(anim_->queuedCount(), 0);
    // 0.6 s have passed and the attack took 0.5 s, so the walk begins with the remaining 0.1 s
    // rather than at 0.
    EXPECT_NEAR(anim_->time(), 0.1f, 1e-5f);
    EXPECT_EQ(obj_->transform().localPosition(), Vec3(1, 0, 0)) << "the attack's end pose stays, walk only rotates";
    EXPECT_NEAR(obj_->transform().localEulerAngles().z, 9.0f, 1e-3f);
}

// With no clip to wait for, the request skips the queue, which is why the count is 0 right after
// the call.
TEST_F(AnimationTest, PlayQueuedWithNothingPlayingStartsAtOnce) {
    ASSERT_TRUE(anim_->PlayQueued("ZombieAttack"));
    EXPECT_TRUE(anim_->IsPlaying("ZombieAttack"));
    EXPECT_EQ(anim_->queuedCount(), 0);
}

TEST_F(AnimationTest, QueuedClipsWaitForTheEndOfALoopPass) {
    anim_->Play("ZombieWalk");
    Step(0.3f);
    anim_->PlayQueued("ZombieAttack");
    // The walk loops every 1.0 s. These two steps reach 0.9 s, still in the first pass, so the
    // queued attack has to wait.
    Step(0.3f);
    Step(0.3f);
    EXPECT_TRUE(anim_->IsPlaying("ZombieWalk"));
    Step(0.3f);  // 1.2 s
    EXPECT_TRUE(anim_->IsPlaying("ZombieAttack"));
    // The pass ended at 1.0 s and the clock stands at 1.2 s, so the attack is already 0.2 s in.
    EXPECT_NEAR(anim_->time(), 0.2f, 1e-5f);
}

TEST_F(AnimationTest, AnEventFiresExactlyOnceWhenALongFrameSkipsItsTime) {
    anim_->Play("ZombieAttack");
    Step(0.1f);
    EXPECT_EQ(receiver_->Count("Attack"), 0);
    Step(0.3f);  // 0.1 -> 0.4 jumps over the blow at 0.25
    EXPECT_EQ(receiver_->Count("Attack"), 1);
    // The clock goes to 0.7 and then 1.0 s, past the 0.5 s end, and the event must not fire again.
    Step(0.3f);
    Step(0.3f);
    EXPECT_EQ(receiver_->Count("Attack"), 1) << "once per pass";
}

TEST_F(AnimationTest, AFrameSpanningTheWholeClipStillFiresItsEvent) {
    anim_->Play("ZombieAttack");
    // The first step crosses the event at 0.25 s, the second crosses the end at 0.5 s. Ending the
    // clip must neither drop the event nor repeat it.
    Step(0.33f);
    Step(0.33f);
    EXPECT_EQ(receiver_->Count("Attack"), 1);
    EXPECT_FALSE(anim_->isPlaying());
}

TEST_F(AnimationTest, LoopingClipsFireTheirEventsOncePerPass) {
    // Pass k fires at 0.1k + 0.05 s. With a clip this short one frame covers several passes, and
    // each pass must fire its own event.
    anim_->AddClip(AnimationClip("Tick", 0.1f, WrapMode::Loop).Event(0.05f, "Mark"));
    anim_->Play("Tick");
    Step(0.32f);  // passes: 0.05, 0.15, 0.25 -> three
    EXPECT_EQ(receiver_->Count("Mark"), 3);
    Step(0.05f);  // 0.37: a fourth
    EXPECT_EQ(receiver_->Count("Mark"), 4);
}

TEST_F(AnimationTest, AnEventAtTheEndSeesTheFinalPoseAndMayPlayAnotherClip) {
    // A dialog's closing clip: the node leaves (0, 0, 0), and its end calls IfClose.
    auto* node = scene().CreateObject("Node", &obj_->transform());
    // The event sits exactly at the clip's length, so it has to fire in the frame that ends the
    // clip. "Node" is looked up as a child of the object that carries the Animation.
    anim_->AddClip(AnimationClip("PanelOff", 0.3f).Position("Node", {{0, {0, 0, 0}}, {0.3f, {0, 12, 0}}}).Event(0.3f, "IfClose"));
    Vec3 seen;
    // The attack started here sends its own event to the same hook. The early return keeps that
    // one from overwriting the recorded pose or starting a clip again.
    receiver_->onCall = [&](std::string_view op) {
        if (op != "IfClose") return;
        seen = node->transform().localPosition();
        anim_->Play("ZombieAttack");
    };
    anim_->Play("PanelOff");
    // The frames must add up to more than 0.3 s, so that the panel ends, and to less than 0.8 s,
    // so that the 0.5 s attack started by its event is still running.
    Frames(30);
    EXPECT_EQ(receiver_->Count("IfClose"), 1);
    EXPECT_EQ(seen, Vec3(0, 12, 0));
    EXPECT_TRUE(anim_->IsPlaying("ZombieAttack")) << "the clip played by the event is left alone";
}

TEST_F(AnimationTest, StopHaltsKeepsThePoseAndDropsTheQueue) {
    anim_->Play("ZombieAttack");
    anim_->PlayQueued("ZombieWalk");
    Step(0.125f);
    anim_->Stop();
    EXPECT_FALSE(anim_->isPlaying());
    // One more second passes after Stop. Had the clip run on, x would be 1 and the blow at 0.25 s
    // counted; had the queue survived, the walk would be playing.
    Step(0.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(X(), 0.25f);
    EXPECT_FALSE(anim_->IsPlaying("ZombieWalk"));
    EXPECT_EQ(receiver_->Count("Attack"), 0);
}

TEST_F(AnimationTest, StopByNameLeavesOtherClipsAndRemovesItFromTheQueue) {
    anim_->Play("ZombieAttack");
    anim_->PlayQueued("ZombieWalk");
    // Naming a clip that is only waiting takes it out of the queue and leaves the running clip
    // untouched.
    anim_->Stop("ZombieWalk");
    EXPECT_TRUE(anim_->IsPlaying("ZombieAttack"));
    EXPECT_EQ(anim_->queuedCount(), 0);
    anim_->Stop("ZombieAttack");
    EXPECT_FALSE(anim_->isPlaying());
}

TEST_F(AnimationTest, PlayingTheClipThatPlaysGoesOnWhilePlayingAnotherStartsItFromItsStart) {
    anim_->Play("ZombieWalk");
    Step(0.2f);
    anim_->Play("ZombieWalk");  // a walk cycle asked for every frame keeps walking
    Step(0.2f);
    EXPECT_NEAR(anim_->time(), 0.4f, 1e-5f);
    anim_->Play("ZombieAttack");
    EXPECT_FALSE(anim_->IsPlaying("ZombieWalk"));
    EXPECT_FLOAT_EQ(anim_->time(), 0.0f);
    // Long enough for the 0.5 s attack to end at x = 1, so the next Play has to rewind it. The
    // final check on x would not hold if it went on from the end.
    Frames(60);
    anim_->Play("ZombieAttack");  // ended: starts over
    EXPECT_TRUE(anim_->IsPlaying("ZombieAttack"));
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(AnimationTest, PlainPlayStartsTheDefaultClipAndUnknownNamesFail) {
    EXPECT_FALSE(anim_->Play()) << "no default clip set";
    anim_->clip = "ZombieWalk";
    EXPECT_TRUE(anim_->Play());
    EXPECT_TRUE(anim_->IsPlaying("ZombieWalk"));
    // Emptied first, so the message found below must come from the two failed calls.
    eng::Log::Clear();
    EXPECT_FALSE(anim_->Play("Dance"));
    EXPECT_FALSE(anim_->PlayQueued("Dance"));
    EXPECT_TRUE(eng::Log::Contains("no clip named \"Dance\""));
    EXPECT_TRUE(anim_->IsPlaying("ZombieWalk")) << "a failed play changes nothing";
}

TEST_F(AnimationTest, RealTimeClipsKeepTheirSpeedWhileTheGameIsPaused) {
    auto* menu = scene().CreateObject("Menu");
    auto* menuAnim = menu->AddComponent<eng::Animation>();
    menuAnim->useRealTime = true;
    menuAnim->AddClip(AnimationClip("PanelOn", 0.5f).Position("", {{0, {0, -1, 0}}, {0.5f, {0, 0, 0}}}));
    menuAnim->Play("PanelOn");
    anim_->Play("ZombieAttack");
    // Scaled time stands still, so the attack stays at x = 0, while the menu clip runs on unscaled
    // time and gets halfway from -1 to 0, which is -0.5.
    eng::Time::SetTimeScale(0);
    Step(0.25f);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FLOAT_EQ(menu->transform().localPosition().y, -0.5f);
    // The scale is set through a static call and not on an object of this fixture, so the test
    // puts it back itself.
    eng::Time::SetTimeScale(1);
}

TEST_F(AnimationTest, InactiveObjectsDoNotAdvance) {
    anim_->Play("ZombieAttack");
    obj_->SetActive(false);
    // This time is lost to the clip: after reactivation it still reads 0, with no catching up and
    // no event for the skipped 0.3 s.
    Step(0.3f);
    obj_->SetActive(true);
    EXPECT_FLOAT_EQ(anim_->time(), 0.0f);
    EXPECT_EQ(receiver_->Count("Attack"), 0);
}

TEST_F(AnimationTest, ChildPathsAndMissingTargets) {
    auto* star = scene().CreateObject("Star", &obj_->transform());
    auto* glow = scene().CreateObject("Glow", &star->transform());
    // Paths start at the object with the Animation and name one child per slash. One track has a
    // target and one has none, and the missing one must not stop the other.
    anim_->AddClip(AnimationClip("Star2", 0.2f)
                       .Scale("Star/Glow", {{0, {0, 0, 1}}, {0.2f, {2, 2, 1}}})
                       .Scale("Star/Nothing", {{0, {0, 0, 1}}}));
    eng::Log::Clear();
    anim_->Play("Star2");
    Step(0.1f);
    Step(0.1f);
    EXPECT_EQ(glow->transform().localScale(), Vec3(2, 2, 1));
    // Only the object at the end of the path is scaled; its parents on the way keep their own
    // scale.
    EXPECT_EQ(star->transform().localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(obj_->transform().localScale(), Vec3(1, 1, 1));
    // Find gives the position of a match or -1. Searching again from first + 1 proves that two
    // animated frames left a single warning.
    long first = eng::Log::Find("finds no object at \"Star/Nothing\"");
    ASSERT_GE(first, 0);
    EXPECT_EQ(eng::Log::Find("finds no object", first + 1), -1) << "warned once, not every frame";
}

TEST_F(AnimationTest, ColourAlphaAndFramesReachTheVisual) {
    auto* vis = obj_->AddComponent<FakeVisual>();
    vis->color = {0.2f, 0.4f, 0.6f, 1};
    anim_->AddClip(AnimationClip("Fade", 1.0f).Alpha("", {{0, 1}, {1, 0}}));
    // With Step interpolation the black key holds up to the white key at 1 s. Blended keys would
    // give a grey at the 0.6 s reached below.
    anim_->AddClip(AnimationClip("Tint", 1.0f).Tint("", {{0, eng::Color::Black()}, {1, eng::Color::White()}}, eng::Interpolation::Step));
    anim_->AddClip(AnimationClip("PlayerWalk", 0.4f, WrapMode::Loop).Frames("", {{0, 0}, {0.1f, 1}, {0.2f, 2}, {0.3f, 3}}));

    anim_->Play("Fade");
    Step(0.25f);
    EXPECT_FLOAT_EQ(vis->color.a, 0.75f);
    EXPECT_FLOAT_EQ(vis->color.g, 0.4f) << "alpha keys leave the colour";

    anim_->Play("Tint");
    Step(0.9f / 3);
    Step(0.9f / 3);
    EXPECT_EQ(vis->color, eng::Color::Black()) << "stepped keys hold until the next key";

    anim_->Play("PlayerWalk");
    // 0.15 s lies between the keys at 0.1 and 0.2 s, so the frame is 1: indices are held and not
    // blended.
    Step(0.15f);
    EXPECT_EQ(vis->frame, 1);
    Step(0.3f);  // 0.45 wraps to 0.05
    EXPECT_EQ(vis->frame, 0);
}

TEST_F(AnimationTest, SpriteRenderersTakeFramesAndFades) {
    auto* sr = obj_->AddComponent<eng::SpriteRenderer>();
    // The clip delivers an index into this list. The names let the test tell which sprite was
    // chosen.
    for (const char* n : {"walk0", "walk1"}) sr->frames.push_back(eng::Sprite::Create(nullptr, {}, {0.5f, 0.5f}, 100, n));
    anim_->AddClip(AnimationClip("PlayerWalk", 0.2f, WrapMode::Loop).Frames("", {{0, 0}, {0.1f, 1}}).Alpha("", {{0, 1}, {0.2f, 0}}));
    anim_->Play("PlayerWalk");
    // Frame 1 begins at 0.1 s, and alpha falls from 1 to 0 over 0.2 s, so at 0.15 s it is 1 - 0.15
    // / 0.2 = 0.25.
    Step(0.15f);
    ASSERT_TRUE(sr->sprite);
    EXPECT_EQ(sr->sprite->name, "walk1");
    EXPECT_NEAR(sr->color.a, 0.25f, 1e-5f);
}

TEST_F(AnimationTest, ClampedClipsHoldTheirLastFrameUntilStoppedAndLetQueuedClipsIn) {
    anim_->AddClip(AnimationClip("ButtonOn", 0.1f, WrapMode::Clamp).Position("", {{0, {0, 0, 0}}, {0.1f, {3, 0, 0}}}));
    anim_->Play("ButtonOn");
    // Three times the clip's length: a clamped clip still counts as playing, unlike a once clip,
    // which stops at its end.
    Step(0.3f);
    EXPECT_TRUE(anim_->IsPlaying("ButtonOn"));
    EXPECT_FLOAT_EQ(X(), 3.0f);
    // A clamped clip does not end by itself, so the queued clip may not wait for that. Already
    // past its last key, it gives way within this call.
    anim_->PlayQueued("ZombieAttack");
    EXPECT_TRUE(anim_->IsPlaying("ZombieAttack"));
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClipOnActivation) {
    auto* other = scene().CreateObject("Torch");
    auto* a = other->AddComponent<eng::Animation>();
    // The flag, the name and the clip are all set after AddComponent has returned, so the
    // automatic start has to come later than the component's creation.
    a->playAutomatically = true;
    a->clip = "Flicker";
    a->AddClip(AnimationClip("Flicker", 1.0f, WrapMode::Loop));
    Step(0.1f);
    EXPECT_TRUE(a->IsPlaying("Flicker"));
}

TEST_F(AnimationTest, CopiesOfATemplateCarryTheClipsAndPlayOnTheirOwn) {
    auto* tmpl = scene().CreateTemplate("Enemy");
    auto* ta = tmpl->AddComponent<eng::Animation>();
    ta->AddClip(AnimationClip("ZombieAttack", 0.5f).Position("", {{0, {0, 0, 0}}, {0.5f, {0, 1, 0}}}));
    // The one entry is the fixture's own anim_. If the template registered too, the count would be
    // 2.
    EXPECT_EQ(eng::AnimationSystem::registered().size(), 1u) << "templates are not animated";
    auto* a = scene().Instantiate(*tmpl, Vec3(0, 0, 0), eng::Quat::Identity());
    auto* b = scene().Instantiate(*tmpl, Vec3(0, 0, 0), eng::Quat::Identity());
    a->GetComponent<eng::Animation>()->Play("ZombieAttack");
    Step(0.25f);
    EXPECT_FLOAT_EQ(a->transform().localPosition().y, 0.5f);
    EXPECT_TRUE(b->GetComponent<eng::Animation>()->GetClip("ZombieAttack"));
    // Playing state belongs to each copy: starting one leaves its sibling and the template still.
    EXPECT_FALSE(b->GetComponent<eng::Animation>()->isPlaying());
    EXPECT_FALSE(ta->isPlaying());
}

TEST_F(AnimationTest, DestroyedObjectsLeaveTheSystem) {
    anim_->Play("ZombieAttack");
    int calls = 0;
    receiver_->onCall = [&](std::string_view) {
        ++calls;
        // Destroys the object from inside its own event, while the system is advancing that clip.
        // The system has to finish the frame without calling it again.
        scene().Destroy(obj_);
    };
    Step(0.3f);
    EXPECT_EQ(calls, 1);
    Step(0.3f);
    EXPECT_TRUE(eng::AnimationSystem::registered().empty());
}

TEST_F(AnimationTest, DumpShowsTheClipAndWhetherItPlays) {
    nlohmann::json j;
    anim_->Dump(j);
    EXPECT_EQ(j["clip"], "");
    EXPECT_EQ(j["isPlaying"], false);
    anim_->Play("ZombieWalk");
    anim_->Dump(j);
    EXPECT_EQ(j["clip"], "ZombieWalk");
    EXPECT_EQ(j["isPlaying"], true);
}

TEST(AnimTrackTest, EvaluatesKeysExactlyAndClampsOutside) {
    eng::AnimTrack t;
    // Two keys share 0.3 s, which makes a jump. Just before it the value nears 3, and at exactly
    // 0.3 the later key wins and gives 5. Halfway between the first two keys, at 0.2, it is 2.
    t.keys = {{0.1f, {1, 0, 0, 0}}, {0.3f, {3, 0, 0, 0}}, {0.3f, {5, 0, 0, 0}}};
    struct Case {
        float time;
        float expect;
    } cases[] = {{-1, 1}, {0.1f, 1}, {0.2f, 2}, {0.3f, 5}, {9, 5}};
    for (auto c : cases) EXPECT_FLOAT_EQ(t.Evaluate(c.time)[0], c.expect) << "at " << c.time;
    // An empty track yields zeros and does not read a key that is not there.
    EXPECT_FLOAT_EQ(eng::AnimTrack{}.Evaluate(1)[0], 0) << "no keys";
}

}  // namespace
