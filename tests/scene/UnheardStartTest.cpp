// A start without an audio device: the sounds are not synthesised until something asks,
// and are then what their recipes make.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/render/RenderSystem.h"
#include "scene/GameScene.h"
#include "scene/MadeAhead.h"
#include "scene/PlayerSounds.h"
#include "support/GameSceneTest.h"

namespace {

class UnheardStartTest : public testing_support::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        StartWholeScene([] { scene::PrepareGameScene(false); });
    }
    void TearDown() override {
        // The flag is reached through a static accessor and outlasts the scene, so it is set back
        // to true for tests that follow in the same process.
        scene::SoundsHeard() = true;
        GameSceneTest::TearDown();
    }
};

TEST_F(UnheardStartTest, ThePlayersSoundsWaitUnmadeAndMatchTheirRecipesOnceAsked) {
    using P = scene::PlayerSounds;
    // Clip name to the function that makes its signal; a clip is matched to its recipe by name
    // alone.
    const std::map<std::string, eng::synth::Signal (*)()> recipes = {
        {"fire", &P::Shot},           {"noammo", &P::NoAmmo},      {"running", &P::Footsteps},
        {"pickUpSound", &P::Pickup},  {"keySound", &P::KeyTaken},  {"doorOpen", &P::DoorOpen},
        {"doorClose", &P::DoorClose}, {"playerDeadSound", &P::PlayerDead}, {"playerDeadMusic", &P::DeadMusic}};
    std::vector<const eng::AudioClip*> found;
    eng::AudioClip::ForEachLive([&](const eng::AudioClip& c) {
        if (recipes.count(c.name())) found.push_back(&c);
    });
    // A missing clip, or a second live one under the same name, throws the count off.
    ASSERT_EQ(found.size(), recipes.size());
    // Every clip is checked here before the next loop reads any, because reading the samples is
    // what may make them.
    for (const eng::AudioClip* c : found) EXPECT_FALSE(c->made()) << c->name() << " was synthesised at the start";
    for (const eng::AudioClip* c : found) {
        // The recipe runs afresh and is compared sample for sample with no tolerance, so it has to
        // give the same signal on each call.
        const eng::synth::Signal want = recipes.at(c->name())();
        EXPECT_EQ(c->frames(), want.samples().size()) << c->name();
        EXPECT_EQ(c->samples(), want.samples()) << c->name();
        EXPECT_EQ(c->sampleRate(), want.sampleRate()) << c->name();
    }
}

}  // namespace
