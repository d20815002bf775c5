// The cube maze scene: pieces where the lists say, centred; core, glass, markers; the view.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <tuple>

#include "cubemaze/CubeViewControl.h"
#include "cubemaze/MazeGenerator3d2.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render3d/MeshRenderer3D.h"
#include "scene/CubeScene.h"
#include "support/TestEngine.h"

namespace {

using eng::Vec3;

// Builds cube mazes of several sizes in the test engine and compares the scene objects with the
// generator's own wall lists and with positions worked out from the size n. The fixture's Build
// seeds the random source, builds the scene, starts it and runs one frame; the beacon test allows
// further frames until endGeneration is set. The view tests feed fingers and the wheel through the
// input and step a frame between events, because the view picks them up frame by frame. Vectors
// are compared per axis with a tolerance of 1e-4.
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class CubeScene : public testing_support::EngineTest {
protected:
    // Seeding comes first, so the same n and seed give the same maze on every run. The returned
    // reference belongs to a component of the current scene and must not be used after TearDown.
    MazeGenerator3d2& Build(int n, unsigned seed = 3) {
        eng::Random::Seed(seed);
        scene::BuildCubeScene(engine(), n);
        engine().StartScene();
        Frames(1);
        return *scene().Find("CubeMaze")->GetComponent<MazeGenerator3d2>();
    }
    // Uses EXPECT because ASSERT needs a function returning void; with no match, at(0) throws and
    // ends the test there.
    eng::GameObject& Only(const char* name) {
        auto all = scene().FindAll(name);
        EXPECT_EQ(all.size(), 1u) << name;
        return *all.at(0);
    }
};

TEST_F(CubeScene, WallPiecesStandAtTheListedWallsShiftedToTheCentre) {
    for (int n : {2, 5}) {
        SCOPED_TRACE(n);
        // The framework calls SetUp once per test, so the loop cycles the fixture by hand;
        // otherwise the pieces of size 2 would be counted again with those of size 5.
        TearDown();
        SetUp();
        MazeGenerator3d2& gen = Build(n);
        ASSERT_TRUE(gen.endGeneration);
        // Cells are numbered 0 to n - 1, so their middle is (n - 1) / 2: 0.5 for n = 2 and 2 for n
        // = 5. Subtracting it on each axis puts the cube's centre at the origin.
        const float c = n * 0.5f - 0.5f;
        eng::GameObject* parent = scene().Find("MazeParent");
        struct Kind { const char* name; const WallList3d& list; };
        for (const Kind& k : {Kind{"wallX(Clone)", gen.wallsX}, Kind{"wallY(Clone)", gen.wallsY},
                              Kind{"wallZ(Clone)", gen.wallsZ}}) {
            auto pieces = scene().FindAll(k.name);
            // Has to stop the test on a mismatch, since the loop below uses one index for both the
            // pieces and the walls.
            ASSERT_EQ(pieces.size(), k.list.size()) << k.name;
            // Placed in list order, so piece i stands at wall i.
            auto walls = k.list.points();
            for (size_t i = 0; i < pieces.size(); ++i) {
                EXPECT_EQ(pieces[i]->tag, "MazePart");
                EXPECT_EQ(pieces[i]->transform().parent(), &parent->transform());
                ExpectNear(pieces[i]->transform().position(), walls[i] - Vec3{c, c, c}, k.name);
                EXPECT_EQ(pieces[i]->transform().eulerAngles(), (Vec3{0, 0, 0}));
            }
        }
        ExpectNear(parent->transform().position(), {0, 0, 0}, "maze parent");
    }
}

TEST_F(CubeScene, MarkersCoreAndGlassSitAroundTheOrigin) {
    const int n = 6;
    Build(n);
    // For n = 6, c is 2.5 and out is 3.17. The cube's side faces lie at 3, and a pane 0.15 thick
    // has its inner face at 3.17 - 0.075 = 3.095, just clear of them.
    const float c = n * 0.5f - 0.5f, out = n * 0.5f + 0.17f;
    // With n = 6 the start is cell (0, 5, 0), which lands at (-2.5, 2.5, -2.5), and the end is
    // cell (5, 0, 5), at (2.5, -2.5, 2.5): opposite corners of the cube.
    ExpectNear(Only("startTemplate(Clone)").transform().position(), Vec3{0, n - 1.0f, 0} - Vec3{c, c, c}, "start");
    ExpectNear(Only("endTemplate(Clone)").transform().position(), Vec3{n - 1.0f, 0, n - 1.0f} - Vec3{c, c, c}, "end");
    eng::GameObject& core = Only("coreCube(Clone)");
    ExpectNear(core.transform().position(), {0, 0, 0}, "core");
    ExpectNear(core.transform().localScale(), Vec3{1, 1, 1} * (n - 2 + 0.2f), "core scale");
    struct Pane { const char* name; Vec3 position, scale; };
    // The length n + 0.49 is twice 0.5n + 0.245, and 0.245 is 0.17 + 0.075, so each pane reaches
    // the outer faces of its two neighbours and the corners close.
    const Vec3 acrossX{0.15f, float(n), n + 0.49f}, acrossZ{n + 0.49f, float(n), 0.15f};
    // Every further pane has one more "(Clone)" in its name, which is how a single pane can be
    // picked out by its side.
    for (const Pane& p : {Pane{"glass(Clone)", {-out, 0, 0}, acrossX}, Pane{"glass(Clone)(Clone)", {out, 0, 0}, acrossX},
                          Pane{"glass(Clone)(Clone)(Clone)", {0, 0, out}, acrossZ},
                          Pane{"glass(Clone)(Clone)(Clone)(Clone)", {0, 0, -out}, acrossZ}}) {
        eng::GameObject& g = Only(p.name);
        ExpectNear(g.transform().position(), p.position, p.name);
        ExpectNear(g.transform().localScale(), p.scale, p.name);
        EXPECT_EQ(g.transform().parent(), &scene().Find("MazeParent")->transform()) << p.name;
    }
    // Top and bottom stay open: no piece of glass above or below the cube.
    for (auto* g : scene().FindAll("glass(Clone)")) EXPECT_EQ(g->transform().position().y, 0.0f);
}

TEST_F(CubeScene, UnderAScaledParentThePiecesKeepTheirSizeAndStillCentre) {
    // Made where they are built and moved under the parent after: their size in the world
    // stays the template's, whatever the parent's scale.
    const int n = 4;
    eng::Random::Seed(3);
    scene::BuildCubeScene(engine(), n);
    // The scale has to be set before StartScene, so that it is already there when the pieces are
    // moved under the parent.
    scene().Find("MazeParent")->transform().SetLocalScale({2, 2, 2});
    engine().StartScene();
    Frames(1);
    MazeGenerator3d2& gen = *scene().Find("CubeMaze")->GetComponent<MazeGenerator3d2>();
    const float c = n * 0.5f - 0.5f;
    auto pieces = scene().FindAll("wallX(Clone)");
    auto walls = gen.wallsX.points();
    ASSERT_EQ(pieces.size(), walls.size());
    // Two empty lists would also have equal sizes, and the loop below would then pass without
    // checking a piece.
    ASSERT_FALSE(pieces.empty());
    const Vec3 templateScale = gen.wallX->transform().localScale();
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i]->transform().parent(), &scene().Find("MazeParent")->transform());
        ExpectNear(pieces[i]->transform().position(), walls[i] - Vec3{c, c, c}, "wall");
        // Under a parent scaled by 2, a piece keeps the template's world size only if its local
        // scale is half the template's.
        ExpectNear(pieces[i]->transform().lossyScale(), templateScale, "scale");
    }
}

TEST_F(CubeScene, TheBuildWritesTheTimeToTheLog) {
    Build(4);
    bool number = false;
    for (const auto& line : eng::Log::Lines()) {
        char* end = nullptr;
        std::strtod(line.c_str(), &end);
        // A line counts when strtod consumes all of it: "0.25" does, "0.25 s" stops at the space.
        // Empty lines are ruled out because there end already points at the terminator.
        number |= !line.empty() && *end == '\0';
    }
    EXPECT_TRUE(number);
}

TEST_F(CubeScene, DraggingTurnsTheCubeAndZoomKeepsTheCameraOnTheOrigin) {
    Build(5);
    eng::GameObject* cam = scene().Find("Main Camera");
    auto* view = cam->GetComponent<CubeViewControl>();
    auto& parent = scene().Find("MazeParent")->transform();
    const Vec3 before = scene().Find("startTemplate(Clone)")->transform().position();
    input().FingerDown(0, {600, 300});
    Frames(1);
    input().FingerMove(0, {700, 300});
    Frames(1);
    input().FingerUp(0);
    Frames(1);
    // A sideways drag turns about the world's up axis only.
    const Vec3 after = scene().Find("startTemplate(Clone)")->transform().position();
    EXPECT_NEAR(after.y, before.y, 1e-4f);
    // For n = 5 the start is at (-2, 2, -2), about 2.83 from the vertical axis, so moving more
    // than 1 means a turn of over 20 degrees.
    EXPECT_GT((after - before).Length(), 1.0f);
    EXPECT_NEAR(after.Length(), before.Length(), 1e-4f);
    EXPECT_NE(parent.rotation(), eng::Quat::Identity());

    const float d = view->distance;
    input().Scroll(1);  // away from the user: nearer
    Frames(1);
    EXPECT_NEAR(view->distance, d / 1.1f, 1e-3f);
    EXPECT_NEAR(cam->transform().position().Length(), view->distance, 1e-3f);
    Frames(1);  // the wheel's notches count in their own frame only
    EXPECT_NEAR(view->distance, d / 1.1f, 1e-3f);

    // Two fingers spreading to twice their distance halve it.
    const float d2 = view->distance;
    input().FingerDown(0, {500, 300});
    input().FingerDown(1, {600, 300});
    // This frame lets the view see both fingers 100 pixels apart before they spread to 200; the
    // ratio 100 / 200 then halves the distance, down to minDistance at the least.
    Frames(1);
    input().FingerMove(0, {450, 300});
    input().FingerMove(1, {650, 300});
    Frames(1);
    EXPECT_NEAR(view->distance, std::max(view->minDistance, d2 / 2), 1e-3f);
    const eng::Quat turned = parent.rotation();
    input().FingerUp(0);
    input().FingerUp(1);
    Frames(1);
    EXPECT_EQ(parent.rotation(), turned);  // a pinch does not turn
}

TEST_F(CubeScene, ZoomStaysWithinItsLimits) {
    Build(3);
    auto* view = scene().Find("Main Camera")->GetComponent<CubeViewControl>();
    // The factor multiplies the distance, so sixty halvings, and later sixty doublings, run far
    // past either limit unless it is clamped.
    for (int i = 0; i < 60; ++i) view->Zoom(0.5f);
    EXPECT_FLOAT_EQ(view->distance, view->minDistance);
    for (int i = 0; i < 60; ++i) view->Zoom(2.0f);
    EXPECT_FLOAT_EQ(view->distance, view->maxDistance);
    // Bad factors must be ignored, not clamped: a negative distance clamped into range would end
    // at minDistance, and NaN would spoil every later zoom.
    view->Zoom(NAN);
    view->Zoom(-1);
    EXPECT_FLOAT_EQ(view->distance, view->maxDistance);
}

TEST_F(CubeScene, EscapeQuits) {
    Build(2);
    // The quit flag is static and outlives the fixture, so it is cleared before the key press and
    // again afterwards for the tests that follow.
    eng::Application::ResetQuit();
    input().KeyDown("escape");
    Frames(1);
    EXPECT_TRUE(eng::Application::quitRequested());
    eng::Application::ResetQuit();
}

}  // namespace

namespace {

// Adds nothing to the fixture; it gives the beacon test a suite name of its own.
class CubeMarkers : public CubeScene {};

// However deep in the cube the start and the end lie, each has a block in its own colour
// standing above the cube's top, where the first view finds it.
TEST_F(CubeMarkers, EachMarkerCarriesABeaconAboveTheCube) {
    for (int n : {4, 30}) {
        SCOPED_TRACE(n);
        TearDown();
        SetUp();
        MazeGenerator3d2& gen = Build(n);
        // A large cube may take more than Build's one frame, so up to 600 more are allowed before
        // the test gives up.
        for (int i = 0; i < 600 && !gen.endGeneration; ++i) Frames(1);
        ASSERT_TRUE(gen.endGeneration);
        for (const char* marker : {"startTemplate(Clone)", "endTemplate(Clone)"}) {
            eng::GameObject& m = Only(marker);
            eng::Transform* top = m.transform().Find("BeaconTop");
            ASSERT_NE(top, nullptr) << marker;
            EXPECT_TRUE(top->gameObject().activeInHierarchy()) << marker;
            // The bound is the cube's top face plus one unit: 3 for n = 4 and 16 for n = 30.
            EXPECT_GT(top->position().y, scene().Find("MazeParent")->transform().position().y + 0.5f * n + 1) << marker;
            auto* r = top->gameObject().GetComponent<eng::MeshRenderer3D>();
            ASSERT_NE(r, nullptr);
            const bool start = std::string(marker).rfind("start", 0) == 0;
            // Compares two truth values, so one line covers both markers: green must exceed red
            // for the start and must not for the end.
            EXPECT_EQ(r->color.g > r->color.r, start) << marker << ": green for the start, red for the end";
        }
    }
}

}  // namespace
