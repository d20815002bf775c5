// The zombie template: naming contract, parts, clips with the blow, looks and voices.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/Enemy.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/synth/SignalAnalysis.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "scene/GameScene.h"
#include "scene/ZombieArt.h"
#include "scene/ZombieSounds.h"
#include "scene/ZombieTemplate.h"
#include "support/TestEngine.h"

namespace zombie_test {
namespace {

using scene::ZombieArt;
using scene::ZombieSounds;
using T = ZombieTunables;
using A = eng::synth::SignalAnalysis;

// Checks the zombie as it is built, without running a frame: the template's parts and references,
// its two clips, its painted looks and its generated voices. The fixture builds a fresh template
// for each test that looks at the object itself. The art and sound tests need no engine and call
// the generators directly, twice where the result has to be the same on every run.
class ZombieTemplate : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The layers are set up before the template is built, so that its layer can be looked up
        // by name.
        scene::SetupLayers();
        tpl_ = scene::BuildZombieTemplate(scene());
    }
    // The physics settings belong to Physics2D as a whole and not to one engine, so they are put
    // back here; otherwise the layer rules from SetUp would carry over into later tests.
    void TearDown() override {
        EngineTest::TearDown();
        eng::Physics2D::ResetSettings();
    }
    eng::GameObject* tpl_ = nullptr;
};

TEST_F(ZombieTemplate, CarriesTheNamesTagLayerAndPartsTheGameLooksFor) {
    EXPECT_TRUE(tpl_->isTemplate());
    EXPECT_EQ(tpl_->name, "zombie");
    EXPECT_EQ(tpl_->tag, "Enemy");
    EXPECT_EQ(eng::Layers::LayerToName(tpl_->layer), "Enemy");
    auto* body = tpl_->GetComponent<eng::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType(), eng::RigidbodyType2D::Dynamic);
    EXPECT_FLOAT_EQ(body->mass(), T::kMass);
    EXPECT_FLOAT_EQ(body->drag(), T::kDrag);
    ASSERT_NE(tpl_->transform().Find("Hands"), nullptr);
    ASSERT_NE(tpl_->transform().Find("Head"), nullptr);

    const Enemy* e = tpl_->GetComponent<Enemy>();
    ASSERT_NE(e, nullptr);
    // The voice must be the source on the zombie itself, so that it sounds from where the zombie
    // is.
    EXPECT_EQ(e->au.get(), tpl_->GetComponent<eng::AudioSource>());
    EXPECT_FALSE(e->au->bypassReverbZones);  // the level's reverb
    // Compares addresses: the renderers Enemy uses must sit on the very children found by name,
    // not on lookalikes.
    EXPECT_EQ(&e->handRenderer->gameObject(), &tpl_->transform().Find("Hands")->gameObject());
    EXPECT_EQ(&e->headRenderer->gameObject(), &tpl_->transform().Find("Head")->gameObject());
    EXPECT_EQ(e->handSprites.size(), static_cast<size_t>(ZombieArt::kHandLooks));
    EXPECT_EQ(e->headSprites.size(), static_cast<size_t>(ZombieArt::kHeadLooks));
    // Both voices must be set, and they must be two different clips.
    EXPECT_TRUE(e->zombieAttack && e->zombieNormal && e->zombieAttack != e->zombieNormal);
    // A new zombie has no direction yet and is after nobody.
    EXPECT_EQ(e->moveDir, eng::Vec2());
    EXPECT_FALSE(e->chasing());

    // The copy is named for the clean-up and the scripts, and has its own parts.
    eng::GameObject* copy = scene().Instantiate(*tpl_, {3, 4, 0}, eng::Quat::Identity());
    EXPECT_EQ(copy->name, "zombie(Clone)");
    EXPECT_EQ(copy->tag, "Enemy");
    Enemy* ce = copy->GetComponent<Enemy>();
    // Instantiate has to turn references inside the template into references inside the copy. If
    // they still pointed at the template, a zombie would change the template's head and use its
    // voice instead of its own.
    EXPECT_EQ(&ce->au->gameObject(), copy);
    EXPECT_EQ(&ce->headRenderer->gameObject(), &copy->transform().Find("Head")->gameObject());
}

TEST_F(ZombieTemplate, ClipsWalkInALoopAndStrikeOnceWithTheBlowInside) {
    auto* anim = tpl_->GetComponent<eng::Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->clip, "ZombieWalk");
    EXPECT_TRUE(anim->playAutomatically);
    const eng::AnimationClip* walk = anim->GetClip("ZombieWalk");
    const eng::AnimationClip* attack = anim->GetClip("ZombieAttack");
    ASSERT_TRUE(walk && attack);
    EXPECT_EQ(walk->wrapMode, eng::WrapMode::Loop);
    // The walk loops, so an event in it would fire again on each round.
    EXPECT_TRUE(walk->events.empty());
    EXPECT_EQ(attack->wrapMode, eng::WrapMode::Once);
    // One event and one pass through the clip make one blow per strike.
    ASSERT_EQ(attack->events.size(), 1u);
    EXPECT_EQ(attack->events[0].operation, "Attack");
    EXPECT_GT(attack->events[0].time, 0.2f);  // a wind-up the player can read
    // The blow must come before the clip ends, or it might never be dealt.
    EXPECT_LT(attack->events[0].time, attack->length);
    // Every track finds its part.
    for (const auto* clip : {walk, attack})
        for (const auto& track : clip->tracks)
            EXPECT_NE(eng::AnimationClip::Resolve(*tpl_, track.path), nullptr) << clip->name << " " << track.path;
    // At the blow the hands reach furthest forward.
    float best = -1, bestAt = 0;
    // Samples the forward (y) position of the hands every 0.01 s and keeps the time of the highest
    // value. The strict comparison keeps the earliest time if the hands stay at their peak.
    for (const auto& track : attack->tracks) {
        if (track.path != "Hands" || track.property != eng::AnimProperty::LocalPosition) continue;
        for (float t = 0; t <= attack->length; t += 0.01f) {
            float y = track.Evaluate(t)[1];
            if (y > best) best = y, bestAt = t;
        }
    }
    // The tolerance is just over one sampling step, since the true peak can lie between two
    // samples.
    EXPECT_NEAR(bestAt, attack->events[0].time, 0.011f);
}

TEST(ZombieArtTest, PaintsTheSameDistinctLooksEveryRun) {
    eng::art::Atlas a = ZombieArt::Paint();
    eng::art::Atlas b = ZombieArt::Paint();
    ASSERT_FALSE(a.image.empty());
    // Two separate paintings must agree pixel for pixel, so nothing in them may depend on chance
    // or on an earlier call.
    EXPECT_EQ(a.image.pixels(), b.image.pixels());
    // Hands go in first, then heads; the last check relies on looks[0] being a pair of hands.
    std::vector<eng::art::Image> looks;
    for (int i = 0; i < ZombieArt::kHandLooks; ++i) {
        const auto* r = a.Find(ZombieArt::HandRegion(i));
        ASSERT_NE(r, nullptr);
        looks.push_back(a.image.Crop(r->x, r->y, r->w, r->h));
    }
    for (int i = 0; i < ZombieArt::kHeadLooks; ++i) {
        const auto* r = a.Find(ZombieArt::HeadRegion(i));
        ASSERT_NE(r, nullptr);
        looks.push_back(a.image.Crop(r->x, r->y, r->w, r->h));
    }
    for (size_t i = 0; i < looks.size(); ++i) {
        const auto& img = looks[i];
        EXPECT_EQ(img.width(), ZombieArt::kPartSize);
        // Transparent corners, so the parts sit on any floor.
        EXPECT_EQ(img.At(0, 0).a, 0);
        EXPECT_EQ(img.At(img.width() - 1, img.height() - 1).a, 0);
        int opaque = 0;
        // Counts pixels with alpha above 200, which leaves out soft edges. More than a tenth of
        // the picture must be solid, so an empty or nearly empty look fails.
        for (const auto& p : img.pixels()) opaque += p.a > 200;
        EXPECT_GT(opaque, img.width() * img.height() / 10) << "look " << i;
        // Comparing with the earlier looks alone covers each pair once, hands against heads
        // included.
        for (size_t j = 0; j < i; ++j) EXPECT_NE(img.pixels(), looks[j].pixels()) << i << " vs " << j;
    }
    // The hands reach forward (up the picture): more of them above the shoulder line.
    const auto& hands = looks[0];
    // Row 0 is the top of the picture, so a y below half the height lies in the forward half.
    int above = 0, below = 0;
    for (int y = 0; y < hands.height(); ++y)
        for (int x = 0; x < hands.width(); ++x)
            if (hands.At(x, y).a > 200) (y < hands.height() / 2 ? above : below)++;
    // Above must be over three times below, which means that more than three quarters of the solid
    // pixels lie in the forward half.
    EXPECT_GT(above, 3 * below);
}

TEST(ZombieSoundsTest, MoanIsLongAndLowGrowlIsShortAndHarsh) {
    auto moan = ZombieSounds::Moan();
    auto growl = ZombieSounds::Growl();
    EXPECT_GT(moan.duration(), 1.5);
    EXPECT_LT(moan.duration(), 3.0);
    EXPECT_GT(growl.duration(), 0.4);
    EXPECT_LT(growl.duration(), 1.0);
    for (const auto* s : {&moan, &growl}) {
        // The extra 1e-6 allows for rounding at the 0.9 peak. The loudness check after it catches
        // a sound that is silent or almost so.
        EXPECT_LE(A::Peak(*s), 0.9 + 1e-6);
        EXPECT_GT(A::Rms(*s), 0.05);
        EXPECT_LT(std::fabs(s->samples().back()), 0.01);  // ends without a pop
    }
    EXPECT_LT(A::DominantFrequency(moan), 800);
    // The growl's harshness is measured as more energy above 1000 Hz than the moan has.
    EXPECT_GT(A::EnergyAbove(growl, 1000), A::EnergyAbove(moan, 1000));
    // The moan swells and sags.
    EXPECT_GT(A::RmsBetween(moan, 0.8, 1.2), 2 * A::RmsBetween(moan, 0, 0.1));
    // The stretch from 0.8 to 1.2 s lies inside the moan, which lasts over 1.5 s. It must be more
    // than twice as loud as the last tenth of a second, just as it is against the first.
    EXPECT_GT(A::RmsBetween(moan, 0.8, 1.2), 2 * A::RmsBetween(moan, moan.duration() - 0.1, moan.duration()));
    // Same samples every run.
    EXPECT_EQ(moan.samples(), ZombieSounds::Moan().samples());
    // The samples are compared exactly, without a tolerance, so each call has to repeat the same
    // calculation.
    EXPECT_EQ(growl.samples(), ZombieSounds::Growl().samples());
    EXPECT_EQ(ZombieSounds::MoanClip()->name(), "zombieNormal");
    // The clips bear the names of the Enemy fields for them: the moan is zombieNormal, the growl
    // zombieAttack.
    EXPECT_EQ(ZombieSounds::GrowlClip()->name(), "zombieAttack");
}

}  // namespace
}  // namespace zombie_test
