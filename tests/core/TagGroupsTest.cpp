// Finding by tag: hierarchy order, retagging, copies, templates and destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "support/TestEngine.h"

namespace {

using eng::GameObject;

// Checks that looking up objects by tag gives the live, active members of a group in hierarchy
// order. Objects are made and tagged through one helper, then retagged, moved, copied, deactivated
// or destroyed, and the names found are compared with the expected sequence. Tags are changed by
// plain assignment, with no further call before the next lookup. Destroying takes an object out of
// lookups at once, but the tests that need it really gone start the scene and run a frame.
class TagGroups : public testing_support::EngineTest {
protected:
    // The tag is set after the object has its place in the hierarchy; without a parent it becomes
    // a root.
    GameObject* Make(const std::string& name, const std::string& tag, GameObject* parent = nullptr) {
        GameObject* o = scene().CreateObject(name, parent ? &parent->transform() : nullptr);
        o->tag = tag;
        return o;
    }
    std::vector<std::string> Names(const std::string& tag) {
        std::vector<std::string> out;
        for (GameObject* o : scene().FindGameObjectsWithTag(tag)) out.push_back(o->name);
        return out;
    }
};

TEST_F(TagGroups, ObjectsComeInHierarchyOrderWhateverOrderTheyWereTaggedIn) {
    GameObject* b = Make("b", "Untagged");
    GameObject* a = Make("a", "Enemy");
    GameObject* child = Make("child", "Untagged", b);
    child->tag = "Enemy";
    b->tag = "Enemy";
    // Roots in creation order, each followed by its children.
    EXPECT_EQ(Names("Enemy"), (std::vector<std::string>{"b", "child", "a"}));
    EXPECT_EQ(scene().FindWithTag("Enemy"), b);
    // This makes the chain b, child, a: the depth changes but the order of the walk does not.
    a->transform().SetParent(&child->transform());
    EXPECT_EQ(Names("Enemy"), (std::vector<std::string>{"b", "child", "a"}));
    // A detached object goes behind the existing roots, and a travels with it, so b still comes
    // first.
    child->transform().SetParent(nullptr);
    EXPECT_EQ(Names("Enemy"), (std::vector<std::string>{"b", "child", "a"}));
    // Now child is the only root of the three, with a below it and b below a.
    b->transform().SetParent(&a->transform());
    EXPECT_EQ(Names("Enemy"), (std::vector<std::string>{"child", "a", "b"}));
}

TEST_F(TagGroups, RetaggingMovesAnObjectAndUntaggedIsStillFound) {
    GameObject* o = Make("o", "Blood");
    EXPECT_EQ(Names("Blood"), (std::vector<std::string>{"o"}));
    o->tag = "Maze";
    EXPECT_TRUE(Names("Blood").empty());
    EXPECT_EQ(Names("Maze"), (std::vector<std::string>{"o"}));
    o->tag = "Untagged";
    EXPECT_TRUE(Names("Maze").empty());
    EXPECT_EQ(scene().FindWithTag("Untagged"), o);
    EXPECT_TRUE(o->CompareTag("Untagged"));
}

TEST_F(TagGroups, CopiesJoinTheirTemplatesTagWhileTemplatesAndInactiveObjectsAreNotFound) {
    GameObject* tmpl = scene().CreateTemplate("zombie");
    tmpl->tag = "Enemy";
    EXPECT_EQ(scene().FindWithTag("Enemy"), nullptr) << "templates live outside the scene";
    GameObject* copy = scene().Instantiate(*tmpl, {1, 2, 0}, eng::Quat::Identity());
    EXPECT_EQ(scene().FindWithTag("Enemy"), copy);
    copy->SetActive(false);
    EXPECT_EQ(scene().FindWithTag("Enemy"), nullptr);
    // Active again before being destroyed, so that the empty lookup below is due to the
    // destruction and not to the inactive state.
    copy->SetActive(true);
    eng::Engine::Destroy(copy);
    EXPECT_EQ(scene().FindWithTag("Enemy"), nullptr) << "going at the end of the frame, already gone for lookups";
    engine().StartScene();
    Frames(1);
    EXPECT_TRUE(Names("Enemy").empty());
    GameObject* again = scene().Instantiate(*tmpl, {0, 0, 0}, eng::Quat::Identity());
    EXPECT_EQ(Names("Enemy"), (std::vector<std::string>{"zombie(Clone)"}));
    EXPECT_EQ(scene().FindWithTag("Enemy"), again);
}

TEST_F(TagGroups, AGroupThatEmptiesAndComesBackHoldsOnlyItsNewMembers) {
    // Emptied by retagging and by destruction in turn, between objects joining it.
    GameObject* first = Make("first", "Enemy");
    first->tag = "Blood";
    GameObject* second = Make("second", "Enemy");
    EXPECT_EQ(Names("Enemy"), (std::vector<std::string>{"second"}));
    EXPECT_EQ(Names("Blood"), (std::vector<std::string>{"first"}));
    engine().StartScene();
    eng::Engine::Destroy(second);
    Frames(1);
    EXPECT_TRUE(Names("Enemy").empty());
    GameObject* third = Make("third", "Enemy");
    // Rejoins after third but was created before it, so it must be listed first: position in the
    // hierarchy decides, not the time of joining.
    first->tag = "Enemy";
    EXPECT_EQ(Names("Enemy"), (std::vector<std::string>{"first", "third"}));
    EXPECT_TRUE(Names("Blood").empty());
    EXPECT_EQ(scene().FindWithTag("Enemy"), first);
    third->tag = "Untagged";
    EXPECT_EQ(Names("Enemy"), (std::vector<std::string>{"first"}));
}

TEST_F(TagGroups, ALargeGroupStaysInHierarchyOrderAsMembersLeaveJoinAndMove) {
    // Big enough to be put in order by number rather than by sorting, among other objects.
    GameObject* parent = Make("parent", "Maze");
    std::vector<GameObject*> parts;
    for (int i = 0; i < 300; ++i) {
        // Multiples of 3 become roots and the rest go under parent, so hierarchy order differs
        // from creation order: p1 comes before p0.
        parts.push_back(Make("p" + std::to_string(i), "MazePart", i % 3 ? parent : nullptr));
        if (i % 7 == 0) Make("other" + std::to_string(i), "Untagged");
    }
    engine().StartScene();
    for (int i = 0; i < 300; i += 5) eng::Engine::Destroy(parts[i]);
    // Must come before the frame runs, since some of these objects, such as p45, are already
    // marked for destruction and their pointers are not to be used after it.
    for (int i = 1; i < 300; i += 11) parts[i]->tag = "Blood";
    Frames(1);
    Make("late", "MazePart", parent);
    // p2 is neither destroyed nor retagged, so its pointer still holds. It leaves parent's
    // children and becomes the last root.
    parts[2]->transform().SetParent(nullptr);
    std::vector<std::string> expected;
    // Walks the whole scene comparing tags, which gives the expected order without using the group
    // lookup.
    scene().ForEach([&](GameObject& o) {
        if (o.CompareTag("MazePart")) expected.push_back(o.name);
    });
    size_t kept = 1;  // "late"
    // Of 300 parts, 60 are destroyed and 28 retagged, with 5 in both sets, which leaves 217;
    // "late" makes 218.
    for (int i = 0; i < 300; ++i) kept += (i % 5 != 0 && (i - 1) % 11 != 0);
    EXPECT_EQ(expected.size(), kept);
    EXPECT_EQ(Names("MazePart"), expected);
    // The first match is p4: under parent, p1 was retagged, p2 moved away, and p3 was a root from
    // the start.
    EXPECT_EQ(scene().FindWithTag("MazePart")->name, expected.front());
}

}  // namespace
