// The scene's passes call only the handlers a behaviour's type has, in joining order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "support/TestEngine.h"

namespace {

// Shared by the behaviours below, which append to it as they are called. The fixture empties it
// before each test.
std::vector<std::string> g_calls;

class Quiet : public eng::Behaviour {
    TW_COMPONENT(Quiet)
};
class Ticking : public eng::Behaviour {
    TW_COMPONENT(Ticking)
public:
    // Tells several instances apart in the log.
    std::string id = "ticking";
    void Update() override { g_calls.push_back(id + ".Update"); }
};
class Stepping : public eng::Behaviour {
    TW_COMPONENT(Stepping)
public:
    void FixedUpdate() override { g_calls.push_back("stepping.FixedUpdate"); }
};
// Inherits its per-frame handler.
class TickingChild : public Ticking {
    TW_COMPONENT(TickingChild)
};
// Spawns another ticking behaviour from its per-frame handler, once.
class Spawner : public eng::Behaviour {
    TW_COMPONENT(Spawner)
public:
    // The call is logged before the guard, so later frames still show it. The flag is set before
    // the new behaviour is added. Adding one here lengthens the list of behaviours while the pass
    // is walking it.
    void Update() override {
        g_calls.push_back("spawner.Update");
        if (spawned_) return;
        spawned_ = true;
        gameObject().AddComponent<Ticking>()->id = "spawned";
    }

private:
    bool spawned_ = false;
};
// An overload the member pointer cannot pick: counted as having the handler.
class Overloaded : public eng::Behaviour {
    TW_COMPONENT(Overloaded)
public:
    void Update() override {}
    // With two overloads, taking the address of Update is ambiguous, so its presence cannot be
    // worked out that way. Counting it as present costs at most an idle call, whereas counting it
    // as absent would lose updates.
    void Update(int) {}
};

// Checked at compile time. The last line tests a single bit, so it leaves open what else the mask
// of Overloaded holds.
static_assert(eng::FrameHandlersOf<Quiet>() == 0);
static_assert(eng::FrameHandlersOf<Ticking>() == eng::kUpdateHandler);
static_assert(eng::FrameHandlersOf<Stepping>() == eng::kFixedUpdateHandler);
static_assert(eng::FrameHandlersOf<TickingChild>() == eng::kUpdateHandler);
static_assert(eng::FrameHandlersOf<Overloaded>() & eng::kUpdateHandler);

class FrameHandlers : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
    }
};

TEST_F(FrameHandlers, EachPassCallsItsHandlersInTheOrderTheBehavioursJoined) {
    auto* o = scene().CreateObject("Mixed");
    o->AddComponent<Stepping>();
    // Quiet sits between the others to show that a behaviour without handlers leaves their order
    // alone.
    o->AddComponent<Quiet>();
    o->AddComponent<TickingChild>()->id = "child";
    o->AddComponent<Spawner>();
    o->AddComponent<Ticking>();
    engine().StartScene();
    // A frame of exactly one fixed step gives one FixedUpdate, which runs before the per-frame
    // pass. That is why Stepping leads the list.
    engine().Frame(eng::Time::kFixedStep);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"stepping.FixedUpdate", "child.Update", "spawner.Update",
                                                 "ticking.Update"}))
        << "a behaviour made during the pass waits for the next frame";
    g_calls.clear();
    engine().Frame(eng::Time::kFixedStep);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"stepping.FixedUpdate", "child.Update", "spawner.Update",
                                                 "ticking.Update", "spawned.Update"}));
}

TEST_F(FrameHandlers, DestroyedAndDisabledBehavioursDropOutOfThePasses) {
    auto* a = scene().CreateObject("A")->AddComponent<Ticking>();
    a->id = "a";
    auto* b = scene().CreateObject("B")->AddComponent<Ticking>();
    b->id = "b";
    auto* c = scene().CreateObject("C")->AddComponent<Ticking>();
    c->id = "c";
    engine().StartScene();
    engine().Frame(eng::Time::kFixedStep);
    eng::Engine::Destroy(&a->gameObject());
    c->SetEnabled(false);
    // This frame lets the destruction and the disabling take effect. The log is cleared after it,
    // so the test does not fix what happens during the change itself.
    engine().Frame(eng::Time::kFixedStep);
    g_calls.clear();
    engine().Frame(eng::Time::kFixedStep);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.Update"}));
    // Enabling must bring the behaviour back into the pass, in its place after b.
    c->SetEnabled(true);
    g_calls.clear();
    engine().Frame(eng::Time::kFixedStep);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.Update", "c.Update"}));
}

}  // namespace
