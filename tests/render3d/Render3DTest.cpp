// The perspective path: box meshes, projection, culling, clipping, light, order, and pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render3d/Camera3D.h"
#include "engine/render3d/DirectionalLight3D.h"
#include "engine/render3d/Mesh3D.h"
#include "engine/render3d/MeshRenderer3D.h"
#include "engine/sdl/SdlRenderDevice.h"
#include "support/TestEngine.h"

using namespace eng;

namespace {

// Checks the box mesh on its own, then the perspective pass over renderers placed in a scene, and
// last a finished frame read back from the software renderer. In the fixture, AddBox places
// objects that share one mesh, View describes a 60 degree lens, and Run rebuilds the pass from the
// registered renderers. The tests then judge the counts and sorted triangles kept in pass_ and the
// vertices written to list_. Both members are reused, so a second Run in a test replaces what the
// first one left.
TEST(Mesh3D, BoxFacesPointOutwardAndAreCutAsAsked) {
    struct Case { int cx, cy, cz, triangles; };
    // A cell is two triangles and each side has an opposite twin, so 2 x 3 x 4 cuts give 2 * 2 *
    // (12 + 8 + 6) = 104. Cuts of 0 and -1 must count as 1, which gives the plain 12.
    for (const Case& k : {Case{1, 1, 1, 12}, Case{2, 3, 4, 2 * 2 * (3 * 4 + 2 * 4 + 2 * 3)}, Case{0, -1, 1, 12}}) {
        Mesh3D box = Mesh3D::Box(k.cx, k.cy, k.cz);
        std::string error;
        ASSERT_TRUE(box.Validate(error)) << error;
        EXPECT_EQ(box.triangleCount(), k.triangles);
        for (size_t t = 0; t < box.triangles.size(); t += 3) {
            Vec3 a = box.vertices[box.triangles[t]], b = box.vertices[box.triangles[t + 1]],
                 c = box.vertices[box.triangles[t + 2]];
            Vec3 normal = Vec3::Cross(b - a, c - a);
            // The box is centred on the origin, so the middle of a triangle also points outward. A
            // positive product means the winding agrees with that; a triangle without area would
            // give 0 and fail.
            EXPECT_GT(Vec3::Dot(normal, (a + b + c) / 3.0f), 0) << t;
            for (Vec3 v : {a, b, c}) EXPECT_LE(std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}), 0.5f);
        }
    }
    // The index count is a whole triple, so only the index 1, one past the single vertex, can make
    // this mesh invalid.
    Mesh3D broken;
    broken.vertices = {{0, 0, 0}};
    broken.triangles = {0, 0, 1};
    std::string error;
    EXPECT_FALSE(broken.Validate(error));
}

// A pass over renderers made in a scene, seen from a camera at the origin looking along +z.
class Pass3D : public testing_support::EngineTest {
protected:
    // Boxes share the const mesh in box_, so a test that needs another shape sets `mesh` on the
    // returned renderer.
    MeshRenderer3D* AddBox(Vec3 at, Color color, Vec3 scale = {1, 1, 1}, Quat turn = {}) {
        GameObject* o = scene().CreateObject("box");
        o->transform().SetPosition(at);
        o->transform().SetRotation(turn);
        o->transform().SetLocalScale(scale);
        auto* r = o->AddComponent<MeshRenderer3D>();
        r->mesh = box_;
        r->color = color;
        return r;
    }
    View3D View(int w = 200, int h = 100) const {
        View3D v;
        v.width = w;
        v.height = h;
        v.fieldOfView = 60;
        // Project measures y upward and the frame counts rows downward, hence the negated y
        // shifted by the height: with h = 100, y = 100 lands on row 0.
        v.screenToFrame = Affine2D{1, 0, 0, -1, 0, static_cast<float>(h)};
        return v;
    }
    const Render3DPass& Run(const View3D& v, const DirectionalLight3D* light = nullptr) {
        list_.Clear();
        pass_.Build(v, MeshRenderer3D::All(), light, list_);
        return pass_;
    }
    std::shared_ptr<const Mesh3D> box_ = std::make_shared<const Mesh3D>(Mesh3D::Box());
    Render3DPass pass_;
    DrawList list_;
};

TEST_F(Pass3D, TheRendererListHoldsTheLiveOnesInJoiningOrder) {
    std::vector<MeshRenderer3D*> made;
    for (int i = 0; i < 10; ++i) made.push_back(AddBox({0, 0, 5.0f + i}, Color::White()));
    // Leave in batches, reading the list between them, as a level's end and the next frame do.
    for (int i : {1, 4, 5}) scene().Destroy(&made[static_cast<size_t>(i)]->gameObject());
    scene().FlushDestroyed();
    EXPECT_EQ(MeshRenderer3D::All(),
              (std::vector<MeshRenderer3D*>{made[0], made[2], made[3], made[6], made[7], made[8], made[9]}));
    MeshRenderer3D* late = AddBox({0, 0, 20}, Color::White());
    for (int i : {0, 9}) scene().Destroy(&made[static_cast<size_t>(i)]->gameObject());
    scene().FlushDestroyed();
    scene().Destroy(made[3], 0);  // the component alone
    scene().FlushDestroyed();
    EXPECT_EQ(MeshRenderer3D::All(), (std::vector<MeshRenderer3D*>{made[2], made[6], made[7], made[8], late}));
}

TEST_F(Pass3D, ProjectsWithYUpAndTheAxisAtTheCentre) {
    View3D v = View();
    Vec3 centre = v.Project({0, 0, 5});
    EXPECT_FLOAT_EQ(centre.x, 100);
    EXPECT_FLOAT_EQ(centre.y, 50);
    // The focal length is 50 / tan 30 = 86.6 pixels, so one unit up at depth 5 adds 17.3 and lands
    // near y = 67.3.
    EXPECT_GT(v.Project({0, 1, 5}).y, 50);
    EXPECT_GT(v.Project({1, 0, 5}).x, 100);
    // 30 degrees above the axis lands on the top edge with a 60 degree lens.
    EXPECT_NEAR(v.Project({0, std::tan(30 * kDeg2Rad) * 5, 5}).y, 100, 1e-3f);
}

TEST_F(Pass3D, FacesTurnedAwayAreCulledEvenUnderAMirror) {
    AddBox({0, 0, 5}, Color::White());
    const auto& s = Run(View()).stats();
    EXPECT_EQ(s.triangles, 12);
    EXPECT_EQ(s.drawn, 2);  // straight on: only the near face shows
    EXPECT_EQ(s.backFacing, 10);
    // The face's two halves sort as one, by the face's centre.
    ASSERT_EQ(pass_.triangles().size(), 2u);
    // The box reaches half a unit either way from z = 5, so its near face lies at 4.5.
    EXPECT_FLOAT_EQ(pass_.triangles()[0].distance, 4.5f);
    EXPECT_FLOAT_EQ(pass_.triangles()[1].distance, 4.5f);
    // A negative scale turns the winding over; the same face must still show.
    MeshRenderer3D::All().front()->transform().SetLocalScale({-1, 1, 1});
    const auto& m = Run(View()).stats();
    EXPECT_EQ(m.drawn, 2);
    // The corners of the near face have x = 0.5 or -0.5, so they stand equally far from the centre
    // column on either side, mirrored or not. Corners of the far face would land closer in and
    // fail.
    for (const auto& t : pass_.triangles())
        for (Vec2 p : t.screen) EXPECT_NEAR(std::fabs(p.x - 100), View().Project({0.5f, 0, 4.5f}).x - 100, 1e-3f);
}

TEST_F(Pass3D, TurnedBoxesShowMoreFacesAndTheFullPoseCounts) {
    AddBox({0, 0, 6}, Color::White(), {1, 1, 1}, Quat::Euler({30, 40, 0}));
    EXPECT_EQ(Run(View()).stats().drawn, 6);  // three faces
    AddBox({0, 0, -6}, Color::White());        // behind the eye
    AddBox({40, 0, 6}, Color::White());        // far off to the side
    const auto& s = Run(View()).stats();
    EXPECT_EQ(s.drawn, 6);
    // A triangle must end in exactly one of these four counts; one counted twice or dropped
    // silently breaks the sum.
    EXPECT_EQ(s.nearClipped + s.backFacing + s.offScreen + s.drawn, s.triangles);
    // The box at x = 40 still turns faces towards the eye, so some of its triangles survive the
    // facing test and drop out only for lying outside the view.
    EXPECT_GT(s.offScreen, 0);
}

TEST_F(Pass3D, FarTrianglesComeFirstAndGlassAfterWhatItCovers) {
    AddBox({0, 0, 10}, Color{1, 0, 0});
    // The glass is nearest but is added second, so the expected order cannot come from the order
    // of creation.
    MeshRenderer3D* glass = AddBox({0, 0, 4}, Color{0, 0, 1, 0.25f}, {4, 4, 0.1f});
    AddBox({0.3f, 0, 7}, Color{0, 1, 0});
    Run(View());
    const auto& tris = pass_.triangles();
    ASSERT_FALSE(tris.empty());
    // Equal distances are allowed because the two halves of a face tie.
    for (size_t i = 1; i < tris.size(); ++i) EXPECT_GE(tris[i - 1].distance, tris[i].distance);
    EXPECT_TRUE(tris.back().translucent);
    EXPECT_EQ(pass_.stats().translucentDrawn, 2);
    // One batch, three vertices per triangle, the translucent ones keeping their alpha.
    ASSERT_EQ(list_.batches().size(), 1u);
    EXPECT_EQ(list_.vertices().size(), 3 * tris.size());
    // The glass sorts last, so the last vertex in the list belongs to it.
    EXPECT_EQ(list_.vertices().back().a, DrawList::ToByte(0.25f));
    // The object stays in the scene; switching off its renderer must be enough to keep it out of
    // the next pass.
    glass->SetEnabled(false);
    Run(View());
    EXPECT_EQ(pass_.stats().translucentDrawn, 0);
}

TEST_F(Pass3D, TheLightShadesFacesByTheirNormal) {
    AddBox({0, 0, 6}, Color{0.8f, 0.8f, 0.8f}, {1, 1, 1}, Quat::Euler({0, 45, 0}));
    GameObject* lo = scene().CreateObject("light");
    // Travelling along +x: the face looking to -x is fully lit, the one looking to +x
    // gets the ambient share only.
    lo->transform().SetRotation(Quat::AngleAxis(90, {0, 1, 0}));
    auto* light = lo->AddComponent<DirectionalLight3D>();
    // The expectations below hold only if a quarter turn about y carries the light from +z to +x,
    // so the test stops here otherwise.
    ASSERT_NEAR(light->direction().x, 1, 1e-4f);
    Run(View(), light);
    // The starting values sit at the opposite ends of the range, so the first triangle replaces
    // them. The box is grey, so red alone tells the brightness.
    float brightest = 0, darkest = 1;
    for (const auto& t : pass_.triangles()) {
        brightest = std::max(brightest, t.color.r);
        darkest = std::min(darkest, t.color.r);
    }
    // After the 45 degree turn two side faces show, and these are their normals. The first meets
    // the light at 45 degrees, the second looks away from it.
    const float lit = 0.8f * light->Shade({-std::sqrt(0.5f), 0, -std::sqrt(0.5f)});
    const float dim = 0.8f * light->Shade({std::sqrt(0.5f), 0, -std::sqrt(0.5f)});
    EXPECT_NEAR(brightest, lit, 1e-3f);
    EXPECT_NEAR(darkest, dim, 1e-3f);
    // Without this gap a Shade that gave one value for both normals would pass the two checks
    // above.
    EXPECT_GT(brightest, darkest + 0.3f);
    EXPECT_NEAR(light->Shade({1, 0, 0}), light->ambient, 1e-6f);
}

TEST_F(Pass3D, BrokenIndicesAreSkipped) {
    auto bad = std::make_shared<Mesh3D>(Mesh3D::Box());
    // Two more whole triples, each with one bad index among good ones: 999 past the end and -1
    // below zero. The near face of the box must still be drawn.
    bad->triangles.insert(bad->triangles.end(), {0, 1, 999, -1, 0, 1});
    MeshRenderer3D* r = AddBox({0, 0, 5}, Color::White());
    r->mesh = bad;
    EXPECT_EQ(Run(View()).stats().drawn, 2);
}

// Through the real SDL back end without a display: the software renderer draws the pass.
TEST_F(Pass3D, TheSoftwareFrameShowsTheBoxOverTheBackground) {
    RenderDeviceOptions o;
    o.mode = RenderDeviceOptions::Mode::Offscreen;
    o.width = 160;
    o.height = 120;
    auto* render = engine().AddSystem<RenderSystem>(SdlRenderDevice::Create(o));
    ASSERT_TRUE(render->device().drawsFrames());
    GameObject* cam = scene().CreateObject("cam");
    auto* camera = cam->AddComponent<Camera3D>();
    camera->backgroundColor = Color::FromBytes(10, 20, 30);
    AddBox({0, 0, 4}, Color{1, 0.5f, 0});
    engine().StartScene();
    Frames(1);
    FramePixels frame;
    std::string error;
    ASSERT_TRUE(render->ReadFrame(frame, error)) << error;
    // Three bytes a pixel without row padding: (80, 60) starts at (60 * 160 + 80) * 3 = 29040. The
    // frame is captured by reference, so the same lambda reads the second frame too.
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = &frame.rgb[(static_cast<size_t>(y) * frame.width + x) * 3];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The scene has no light, so the face keeps its own colour; 0.5 * 255 = 127.5 rounds up to
    // 128.
    EXPECT_EQ(pixel(80, 60), (std::array<int, 3>{255, 128, 0}));
    EXPECT_EQ(pixel(2, 2), (std::array<int, 3>{10, 20, 30}));
    EXPECT_EQ(camera->lastFrame().drawn, 2);
    // Turned away, the camera sees only the background.
    cam->transform().SetRotation(Quat::AngleAxis(180, {0, 1, 0}));
    // The turn reaches the pixels and the counts only when another frame has been drawn.
    Frames(1);
    ASSERT_TRUE(render->ReadFrame(frame, error)) << error;
    EXPECT_EQ(pixel(80, 60), (std::array<int, 3>{10, 20, 30}));
    EXPECT_EQ(camera->lastFrame().drawn, 0);
}

}  // namespace
