// Looking up the engine's systems by type: remembered answers follow added systems and the
// shutdown.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/System.h"

namespace {

struct First : eng::System {
    const char* Name() const override { return "First"; }
};
struct Second : eng::System {
    const char* Name() const override { return "Second"; }
};
struct Later : Second {};

// A system that asks for another while it is being freed, as systems do that tidy up
// components belonging to others.
struct Asker : eng::System {
    const char* Name() const override { return "Asker"; }
    eng::Engine* engine = nullptr;
    bool* sawFirstAtFree = nullptr;
    ~Asker() override {
        if (sawFirstAtFree) *sawFirstAtFree = engine->GetSystem<First>() != nullptr;
    }
};

TEST(SystemLookup, AnswersFollowTheSystemsAddedAndTheShutdown) {
    eng::Engine engine;
    EXPECT_EQ(engine.GetSystem<First>(), nullptr);
    auto* first = engine.AddSystem<First>();
    EXPECT_EQ(engine.GetSystem<First>(), first);  // a remembered "none" is forgotten
    EXPECT_EQ(engine.GetSystem<Second>(), nullptr);
    auto* later = engine.AddSystem<Later>();
    EXPECT_EQ(engine.GetSystem<Second>(), later);  // found through its base class
    EXPECT_EQ(engine.GetSystem<First>(), first);
    engine.Shutdown();
    EXPECT_EQ(engine.GetSystem<First>(), nullptr);
    EXPECT_EQ(engine.GetSystem<Second>(), nullptr);
}

TEST(SystemLookup, ASystemFreedAtShutdownSeesOnlyTheSystemsStillThere) {
    // Systems go in reverse order of adding: the asker, added first, goes last and finds
    // the other already gone, even though it was looked up (and remembered) before.
    bool sawFirst = true;
    {
        eng::Engine engine;
        auto* asker = engine.AddSystem<Asker>();
        engine.AddSystem<First>();
        asker->engine = &engine;
        asker->sawFirstAtFree = &sawFirst;
        ASSERT_NE(engine.GetSystem<First>(), nullptr);
        engine.Shutdown();
    }
    EXPECT_FALSE(sawFirst);
}

}  // namespace
