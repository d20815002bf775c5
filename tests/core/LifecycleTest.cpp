// Creation, start, update and destruction order of behaviours and objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "support/TestEngine.h"

namespace {

// Drives a scene frame by frame and checks when handlers run, when destroyed objects go, what
// copies hold and which order lists keep. Recorder behaviours append "id.Handler" strings to one
// shared log, and the tests look at counts, positions or the whole log. The log is global, so the
// fixture empties it before a test body runs. Objects are mostly made first, then StartScene is
// called and Frames moves time on by sixtieths of a second. A few tests use behaviours that keep
// their own counters or handles instead of the log.
std::vector<std::string> g_events;
// Read when a Recorder is constructed. It is not reset between tests, so a Recorder added without
// Make starts with whatever name was left here, and tests that look at its events give it an id
// themselves.
std::string g_nextId;

class Recorder : public eng::Behaviour {
    TW_COMPONENT(Recorder)
public:
    // Taken from g_nextId during construction, so that an Awake run inside AddComponent already
    // logs under the right name. An assignment after AddComponent returns would come too late for
    // that first entry.
    std::string id = g_nextId;
    eng::Handle<eng::GameObject> other;
    void Awake() override { g_events.push_back(id + ".Awake"); }
    void OnEnable() override { g_events.push_back(id + ".OnEnable"); }
    void Start() override { g_events.push_back(id + ".Start"); }
    void Update() override { g_events.push_back(id + ".Update"); }
    void OnDisable() override { g_events.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(id + ".OnDestroy"); }
    // The result says whether the operation is known, and SendMessage's own result in the test
    // below follows from it: "Ping" gives true, "Nope" gives false.
    bool Call(std::string_view op) override {
        if (op == "Ping") { g_events.push_back(id + ".Ping"); return true; }
        return false;
    }
    // A copied handle would otherwise go on naming the template's child. The clone tests rely on
    // this to find the copy's own child in `other`.
    void RemapReferences(const eng::CloneMap& map) override { map.Fix(other); }
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_events.clear();
    }
    Recorder* Make(const std::string& id) {
        auto* o = scene().CreateObject(id);
        g_nextId = id;  // creation handlers may run inside AddComponent
        auto* r = o->AddComponent<Recorder>();
        r->id = id;
        return r;
    }
    int Count(const std::string& e) { return static_cast<int>(std::count(g_events.begin(), g_events.end(), e)); }
    // A missing event gives g_events.size(), one past the last index. An order check therefore
    // means something only for events known to be in the log.
    size_t IndexOf(const std::string& e) {
        return std::find(g_events.begin(), g_events.end(), e) - g_events.begin();
    }
};

TEST_F(LifecycleTest, EveryCreationHandlerOfTheStartingSceneRunsBeforeAnyStart) {
    Make("a");
    Make("b");
    Make("c");
    engine().StartScene();
    Frames(1);
    // The latest Awake against the earliest Start covers all nine pairs in one comparison. If the
    // Awakes sat at 0, 2 and 4 and the Starts at 6, 7 and 8, then 4 < 6 settles every pair.
    size_t lastAwake = std::max({IndexOf("a.Awake"), IndexOf("b.Awake"), IndexOf("c.Awake")});
    size_t firstStart = std::min({IndexOf("a.Start"), IndexOf("b.Start"), IndexOf("c.Start")});
    // One missing Awake is enough to push the maximum up to size() and fail here. The minimum
    // below reaches size() only when all three Starts are missing.
    ASSERT_LT(lastAwake, g_events.size());
    ASSERT_LT(firstStart, g_events.size());
    EXPECT_LT(lastAwake, firstStart);
    EXPECT_LT(IndexOf("a.Start"), IndexOf("a.Update"));
}

TEST_F(LifecycleTest, ObjectMadeLaterAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    engine().StartScene();
    Frames(1);
    Recorder* r = Make("late");
    // No frame has passed since Make, so both entries were logged inside that call. Start is
    // absent because it waits for the next frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    Frames(1);
    EXPECT_LT(IndexOf("late.Start"), IndexOf("late.Update"));
    EXPECT_EQ(Count("late.Start"), 1);
    (void)r;
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameAndEmptiesHandles) {
    Recorder* r = Make("doomed");
    engine().StartScene();
    Frames(1);
    eng::Handle<eng::GameObject> handle(&r->gameObject());
    scene().Destroy(&r->gameObject());
    // Still there until the frame ends, but no longer updated or found.
    EXPECT_TRUE(handle);
    // The handle still holds the object while the lookup by name already skips it, so code that
    // kept a handle can use the object for the rest of the frame.
    EXPECT_EQ(scene().Find("doomed"), nullptr);
    // OnDisable has run inside Destroy itself; OnDestroy is looked for only after the next frame.
    EXPECT_EQ(Count("doomed.OnDisable"), 1);
    Frames(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(Count("doomed.OnDestroy"), 1);
    // The single update comes from the frame before Destroy. The frame that removed the object did
    // not update it again.
    EXPECT_EQ(Count("doomed.Update"), 1);
}

TEST_F(LifecycleTest, DelayedDestructionHappensAfterItsTime) {
    Recorder* r = Make("timed");
    engine().StartScene();
    eng::Handle<eng::GameObject> handle(&r->gameObject());
    scene().Destroy(&r->gameObject(), 0.5f);
    Frames(29);  // 0.483 s
    EXPECT_TRUE(handle);
    // 31 frames are 0.517 s, past the 0.5 s delay. Frame 30 falls exactly on the limit, where
    // rounding could decide either way, so the test steps over it.
    Frames(2);
    EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildren) {
    auto* parent = scene().CreateObject("parent");
    auto* child = scene().CreateObject("child", &parent->transform());
    eng::Handle<eng::GameObject> h(child);
    engine().StartScene();
    scene().Destroy(parent);
    Frames(1);
    EXPECT_FALSE(h);
    // A child that merely lost its parent would turn up here as a new root.
    EXPECT_TRUE(scene().roots().empty());
}

TEST_F(LifecycleTest, DestroyingManyAtOnceKeepsTheSurvivorsInTheirOrder) {
    // Every other child of a parent and every other root go in one frame, as a level's
    // tiles and loose parts do when it is cleared.
    auto* parent = scene().CreateObject("parent");
    std::vector<eng::GameObject*> kids, loose;
    for (int i = 0; i < 10; ++i) kids.push_back(scene().CreateObject("kid" + std::to_string(i), &parent->transform()));
    for (int i = 0; i < 6; ++i) loose.push_back(scene().CreateObject("loose" + std::to_string(i)));
    engine().StartScene();
    // Removed and kept objects alternate: kids 0, 2, 4, 6, 8 and loose 1, 3, 5 go. A removal that
    // filled each gap with the last element would scramble the rest and fail the comparisons
    // below.
    for (int i = 0; i < 10; i += 2) scene().Destroy(kids[i]);
    for (int i = 1; i < 6; i += 2) scene().Destroy(loose[i]);
    Frames(1);
    std::vector<std::string> children, roots;
    for (eng::Transform* c : parent->transform().children()) children.push_back(c->gameObject().name);
    for (eng::GameObject* r : scene().roots()) roots.push_back(r->name);
    EXPECT_EQ(children, (std::vector<std::string>{"kid1", "kid3", "kid5", "kid7", "kid9"}));
    EXPECT_EQ(roots, (std::vector<std::string>{"parent", "loose0", "loose2", "loose4"}));
    for (eng::Transform* c : parent->transform().children()) EXPECT_EQ(c->parent(), &parent->transform());
}

TEST_F(LifecycleTest, RootsKeepTheirOrderThroughReparentingInBulk) {
    // Roots that gain a parent leave the list, one that loses it again joins at the end,
    // and a root destroyed after a move is never met again, whatever the walk asks.
    auto* parent = scene().CreateObject("parent");
    std::vector<eng::GameObject*> r;
    for (int i = 0; i < 6; ++i) r.push_back(scene().CreateObject("r" + std::to_string(i)));
    engine().StartScene();
    // Takes out the first, two neighbours and the last of the r objects, which leaves parent, r1
    // and r4 as roots.
    for (int i : {0, 2, 3, 5}) r[i]->transform().SetParent(&parent->transform(), true);
    auto names = [&] {
        std::vector<std::string> out;
        for (eng::GameObject* o : scene().roots()) out.push_back(o->name);
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"parent", "r1", "r4"}));
    r[2]->transform().SetParent(nullptr, true);
    // r3 comes out and goes straight back with no read of the roots in between, so it must leave
    // no trace in that list. It does lose its place among the children: r0, r2, r3, r5 become r0,
    // r5, r3.
    r[3]->transform().SetParent(nullptr, true);
    r[3]->transform().SetParent(&parent->transform(), true);
    EXPECT_EQ(names(), (std::vector<std::string>{"parent", "r1", "r4", "r2"}));
    std::vector<std::string> walked;
    scene().ForEach([&](eng::GameObject& o) { walked.push_back(o.name); });
    // Depth first: a root, then its children in their order, then the next root.
    EXPECT_EQ(walked, (std::vector<std::string>{"parent", "r0", "r5", "r3", "r1", "r4", "r2"}));
    EXPECT_EQ(scene().Find("r5"), r[5]);
    // The same round trip as r3, but now the object is destroyed afterwards. A stale root entry
    // would leave the scene holding a pointer to an object that is gone.
    r[5]->transform().SetParent(nullptr, true);
    r[5]->transform().SetParent(&parent->transform(), true);
    scene().Destroy(r[5]);
    Frames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"parent", "r1", "r4", "r2"}));
    EXPECT_EQ(scene().Find("r5"), nullptr);
}

TEST_F(LifecycleTest, BehavioursDestroyedTogetherAllLeaveAndOthersStayUpdated) {
    std::vector<Recorder*> rs;
    for (int i = 0; i < 6; ++i) rs.push_back(Make("r" + std::to_string(i)));
    engine().StartScene();
    Frames(1);
    // The behaviours themselves are passed to Destroy here, not their objects as in the tests
    // above.
    for (int i = 0; i < 6; i += 2) scene().Destroy(rs[i]);
    Frames(1);
    // The frame before this one carried out the destruction. Clearing now leaves only the next
    // frame in the log, so the comparison checks both who is updated and in what order.
    g_events.clear();
    Frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r1.Update", "r3.Update", "r5.Update"}));
}

TEST_F(LifecycleTest, CopiesAreNamedCloneAndCarryTheirComponentsAndInnerReferences) {
    auto* tmpl = scene().CreateTemplate("zombie");
    tmpl->tag = "Enemy";
    tmpl->layer = 11;
    auto* head = scene().CreateObject("head", &tmpl->transform());
    auto* rec = tmpl->AddComponent<Recorder>();
    rec->id = "z";
    // Points inside the template's own tree, the case where a copy must be redirected to its
    // matching child.
    rec->other = head;
    engine().StartScene();
    EXPECT_TRUE(g_events.empty()) << "a template runs no handlers";
    EXPECT_EQ(scene().Find("zombie"), nullptr);

    auto* copy = scene().Instantiate(*tmpl, {3, 4, 0}, eng::Quat::Euler({0, 0, 90}));
    EXPECT_EQ(copy->name, "zombie(Clone)");
    EXPECT_EQ(copy->tag, "Enemy");
    EXPECT_EQ(copy->layer, 11);
    EXPECT_EQ(copy->transform().position(), (eng::Vec3{3, 4, 0}));
    // The angle goes through a quaternion and back, so it is compared with a tolerance, unlike the
    // position.
    EXPECT_NEAR(copy->transform().eulerAngles().z, 90, 1e-3);
    auto* copied = copy->GetComponent<Recorder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, rec);
    EXPECT_EQ(copied->id, "z");
    ASSERT_EQ(copy->transform().childCount(), 1);
    EXPECT_EQ(copied->other.get(), &copy->transform().GetChild(0)->gameObject());
    EXPECT_EQ(copy->transform().GetChild(0)->gameObject().name, "head");
    // Logged under "z", so the fields were already copied when Awake ran, and it ran inside
    // Instantiate, as no frame has passed.
    EXPECT_EQ(Count("z.Awake"), 1);
    EXPECT_EQ(scene().Find("zombie(Clone)"), copy);
}

// Copies a template from its creation handler: the copy inside runs while the outer one
// is still joining the scene.
class Spawner : public eng::Behaviour {
    TW_COMPONENT(Spawner)
public:
    eng::Handle<eng::GameObject> what;
    eng::Handle<eng::GameObject> made;
    void Awake() override {
        // With an empty `what` nothing is made. The result is kept in `made` because the test has
        // no other direct way to reach the inner copy.
        if (what) made = gameObject().scene().Instantiate(*what, {0, 0, 0}, eng::Quat::Identity());
    }
};

TEST_F(LifecycleTest, ACopyMadeWhileAnotherJoinsLeavesBothWholeAndTheirReferencesApart) {
    auto* inner = scene().CreateTemplate("inner");
    auto* innerChild = scene().CreateObject("innerChild", &inner->transform());
    auto* innerRec = inner->AddComponent<Recorder>();
    innerRec->id = "i";
    innerRec->other = innerChild;
    auto* outer = scene().CreateTemplate("outer");
    auto* outerChild = scene().CreateObject("outerChild", &outer->transform());
    auto* spawner = outer->AddComponent<Spawner>();
    // The inner template lies outside the outer one's tree, so the outer copy has to keep this
    // handle as it is for its Awake to find something to copy.
    spawner->what = inner;
    auto* outerRec = outer->AddComponent<Recorder>();
    outerRec->id = "o";
    outerRec->other = outerChild;
    engine().StartScene();

    auto* copy = scene().Instantiate(*outer, {1, 1, 0}, eng::Quat::Identity());
    auto* madeInside = copy->GetComponent<Spawner>()->made.get();
    ASSERT_NE(madeInside, nullptr);
    EXPECT_EQ(madeInside->name, "inner(Clone)");
    ASSERT_EQ(copy->transform().childCount(), 1);
    ASSERT_EQ(madeInside->transform().childCount(), 1);
    // Each copy must refer to its own child. If the nested copy disturbed the outer one's record
    // of originals and copies, one of these two handles would point into the wrong tree.
    EXPECT_EQ(copy->GetComponent<Recorder>()->other.get(), &copy->transform().GetChild(0)->gameObject());
    EXPECT_EQ(madeInside->GetComponent<Recorder>()->other.get(), &madeInside->transform().GetChild(0)->gameObject());
    EXPECT_EQ(Count("o.Awake"), 1);
    EXPECT_EQ(Count("i.Awake"), 1);
    // And the next plain copy is whole too.
    auto* next = scene().Instantiate(*inner, {2, 2, 0}, eng::Quat::Identity());
    ASSERT_EQ(next->transform().childCount(), 1);
    EXPECT_EQ(next->GetComponent<Recorder>()->other.get(), &next->transform().GetChild(0)->gameObject());
}

TEST_F(LifecycleTest, DeactivatingStopsHandlersAndReactivatingResumesThem) {
    Recorder* r = Make("toggled");
    engine().StartScene();
    Frames(1);
    r->gameObject().SetActive(false);
    Frames(2);
    EXPECT_EQ(Count("toggled.Update"), 1);
    EXPECT_EQ(Count("toggled.OnDisable"), 1);
    r->gameObject().SetActive(true);
    Frames(1);
    // One update before the pause and one after it; the two inactive frames add none. OnEnable is
    // counted twice, at creation and at reactivation, while Awake stays at one.
    EXPECT_EQ(Count("toggled.Update"), 2);
    EXPECT_EQ(Count("toggled.OnEnable"), 2);
    EXPECT_EQ(Count("toggled.Awake"), 1);
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnlyWhenFirstActivated) {
    auto* o = scene().CreateObject("sleeper");
    o->SetActive(false);
    // Setting the id after AddComponent is early enough here, because the object is already
    // inactive and its Awake has not run.
    o->AddComponent<Recorder>()->id = "s";
    engine().StartScene();
    Frames(1);
    EXPECT_EQ(Count("s.Awake"), 0);
    o->SetActive(true);
    // Awake runs inside SetActive, without waiting for a frame.
    EXPECT_EQ(Count("s.Awake"), 1);
}

TEST_F(LifecycleTest, FindsByNameTagAndTypeInHierarchyOrder) {
    auto* a = scene().CreateObject("item");
    auto* b = scene().CreateObject("holder");
    auto* c = scene().CreateObject("item", &b->transform());
    c->tag = "MazePart";
    a->tag = "MazePart";
    auto* hidden = scene().CreateObject("item");
    hidden->SetActive(false);
    c->AddComponent<Recorder>();
    EXPECT_EQ(scene().Find("item"), a);
    // Inactive objects are left out unless the second argument is true: a and c make two, and
    // hidden makes three.
    EXPECT_EQ(scene().FindAll("item").size(), 2u);
    EXPECT_EQ(scene().FindAll("item", true).size(), 3u);
    // c was tagged before a, yet a comes first, so the result follows the hierarchy and not the
    // order of tagging.
    EXPECT_EQ(scene().FindGameObjectsWithTag("MazePart"), (std::vector<eng::GameObject*>{a, c}));
    EXPECT_EQ(&scene().FindObjectOfType<Recorder>()->gameObject(), c);
}

TEST_F(LifecycleTest, SendMessageCallsNamedOperationsOfEnabledBehaviours) {
    Recorder* r = Make("m");
    engine().StartScene();
    EXPECT_TRUE(r->gameObject().SendMessage("Ping"));
    EXPECT_FALSE(r->gameObject().SendMessage("Nope"));
    r->SetEnabled(false);
    // A disabled behaviour is not asked, so nothing answers and the count below stays at one.
    EXPECT_FALSE(r->gameObject().SendMessage("Ping"));
    EXPECT_EQ(Count("m.Ping"), 1);
}

TEST_F(LifecycleTest, FixedStepsRunAtFiftyPerSecondOfGameTime) {
    struct Stepper : eng::Behaviour {
        TW_COMPONENT(Stepper)
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* s = scene().CreateObject("s")->AddComponent<Stepper>();
    engine().StartScene();
    Frames(60);
    // 60 frames of 1/60 s make one second, or 50 steps of 0.02 s. The exact count also demands
    // that rounding neither drops nor adds a step at the end.
    EXPECT_EQ(s->steps, 50);
    eng::Time::SetTimeScale(0);
    // Frames go on at time scale zero, but game time gains nothing, so no further step falls due.
    Frames(60);
    EXPECT_EQ(s->steps, 50);
}

}  // namespace

namespace {

class Ticker : public eng::Behaviour {
    TW_COMPONENT(Ticker)
public:
    int updates = 0, steps = 0, routineTicks = 0;
    // Loops without an end of its own, so ticks stop only when the engine stops resuming it.
    eng::Routine Tick() {
        for (;;) {
            co_await eng::WaitForSeconds{0.1f};
            ++routineTicks;
        }
    }
    void Start() override { StartCoroutine(Tick(), "Tick"); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++steps; }
};

TEST_F(LifecycleTest, InTheBackgroundNoFrameRunsAndGameTimeStands) {
    auto* t = scene().CreateObject("t")->AddComponent<Ticker>();
    engine().StartScene();
    Frames(30);
    const int updates = t->updates, steps = t->steps, ticks = t->routineTicks;
    const float time = eng::Time::time(), real = eng::Time::realtimeSinceStartup();
    const long frame = eng::Time::frameCount();
    // Both counters must have moved before the pause; otherwise "unchanged" below would hold even
    // for an engine that never runs steps or routines.
    ASSERT_GT(steps, 0);
    ASSERT_GT(ticks, 0);

    engine().SetApplicationPaused(true);
    Frames(120);
    EXPECT_EQ(t->updates, updates);
    EXPECT_EQ(t->steps, steps);
    EXPECT_EQ(t->routineTicks, ticks);
    // Exact equality on floats is meant: the clocks must not be advanced at all, not merely by
    // little.
    EXPECT_EQ(eng::Time::time(), time);
    EXPECT_EQ(eng::Time::realtimeSinceStartup(), real);
    EXPECT_EQ(eng::Time::frameCount(), frame);

    engine().SetApplicationPaused(false);
    Frames(30);
    // Exactly the 30 new frames count. The 120 frames asked for during the pause, two seconds'
    // worth, are not caught up, so time moves by 0.5 s and not by 2.5 s.
    EXPECT_EQ(t->updates, updates + 30);
    EXPECT_NEAR(eng::Time::time(), time + 0.5f, 1e-4f);
    EXPECT_GT(t->routineTicks, ticks);
}

}  // namespace
