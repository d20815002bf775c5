// Test fixture: the engine with the game's shared state fresh (flow links, globals, texts,
// full volume) for a test that builds the whole game scene, and physics settings put back.
#pragma once

#include "engine/audio/AudioListener.h"
#include "engine/physics/Physics2D.h"
#include "game/FlowLinks.h"
#include "game/Globals.h"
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
    void TearDown() override {
        FlowLinks::Reset();
        Localizer::ResetState();
        EngineTest::TearDown();
        eng::Physics2D::ResetSettings();
    }
};

}  // namespace testing_support
