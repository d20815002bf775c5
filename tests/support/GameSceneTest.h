// Test fixture: the engine with the game's shared state fresh (flow links, globals, texts,
// full volume) for a test that builds the whole game scene, and physics settings put back.
#pragma once

#include <functional>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/render/RenderSystem.h"
#include "game/FlowLinks.h"
#include "game/Globals.h"
#include "scene/GameScene.h"
#include "support/TestEngine.h"
#include "text/Localizer.h"

namespace testing_support {

class GameSceneTest : public EngineTest {
protected:
    // A test adds its systems, seeds the random numbers and builds the scene after this.
    void SetUp() override {
        EngineTest::SetUp();
        FlowLinks::Reset();
        Globals::ResetRuntimeState();
        Localizer::ResetState();
        eng::AudioListener::SetVolume(1);
    }
    // The whole game scene on the seed 1 with its systems, started and two frames on;
    // `prepare` runs before it is built (the start's hand-over to the workers, say).
    void StartWholeScene(const std::function<void()>& prepare) {
        eng::Random::Seed(1);
        engine().AddSystem<eng::PhysicsSystem2D>();
        engine().AddSystem<eng::AnimationSystem>();
        engine().AddSystem<eng::AudioSystem>();
        engine().AddSystem<eng::RenderSystem>();
        prepare();
        scene::BuildGameScene(engine());
        engine().StartScene();
        Frames(2);
    }
    void TearDown() override {
        FlowLinks::Reset();
        Localizer::ResetState();
        EngineTest::TearDown();
        eng::Physics2D::ResetSettings();
    }
};

}  // namespace testing_support
