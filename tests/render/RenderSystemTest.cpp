// The frame's drawing: sorting, batching, culling, light pass, overlays and captures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

#include "RenderFixture.h"
#include "engine/core/Time.h"
#include "engine/render/Light2D.h"
#include "engine/render/Lighting2D.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/TextMesh.h"

using namespace eng;
using testing_support::RenderTest;

TEST_F(RenderTest, SortsByLayerThenOrderThenDepthThenArrival) {
    MakeCamera();
    // Made in an order unlike the drawing order; each has its own texture.
    MakeSprite("fg", Tex("fg"), {0, 0, 0}, "Foreground");
    MakeSprite("middle+1", Tex("middle+1"), {0, 0, 0}, "Middle", 1);
    // The camera sits at z -10 looking towards larger z, so z 5 is further away than z -1 and has
    // to be drawn first.
    MakeSprite("middle-far", Tex("middle-far"), {0, 0, 5}, "Middle", 0);
    MakeSprite("middle-near", Tex("middle-near"), {0, 0, -1}, "Middle", 0);
    // A high order counts only within its own layer: 100 in Back still comes before everything in
    // Middle.
    MakeSprite("back", Tex("back"), {0, 0, 0}, "Back", 100);
    MakeSprite("default-late", Tex("default-late"), {0, 0, 0}, "Default", 7);
    MakeSprite("default-first", Tex("default-first"), {0, 0, 0}, "Default", 7);
    // Equal to the two before it in layer, order and depth, so creation order decides. The shared
    // object name shows that names play no part; the textures tell them apart.
    MakeSprite("default-first", Tex("default-second"), {0, 0, 0}, "Default", 7);
    MakeSprite("unknown", Tex("unknown"), {0, 0, 0}, "NoSuchLayer", -5);
    Frames(1);
    // The layers run Default, Back, Middle, Foreground. The unknown layer is treated as Default,
    // where order -5 puts its sprite ahead of those with 7.
    std::vector<std::string> want = {"unknown", "default-late", "default-first", "default-second", "back",
                                     "middle-far", "middle-near", "middle+1", "fg"};
    EXPECT_EQ(DrawnTextures(), want);
    EXPECT_TRUE(Log::Contains("unknown sorting layer 'NoSuchLayer'"));
}

TEST_F(RenderTest, OneAtlasIsOneCallAndAMergedMeshIsNeverSplit) {
    // Shows 80 units of height, enough for the whole 60 x 60 maze, so nothing is left out for
    // being off screen and the counts below are exact.
    MakeCamera(40);
    auto atlas = Tex("atlas");
    // The same texture, layer and order throughout, so nothing comes between the sprites in the
    // sorted list and they can share one call.
    for (int i = 0; i < 50; ++i) MakeSprite("s", atlas, {i * 0.5f - 12, 0, 0}, "Middle");
    // 3600 tiles merged into one mesh with its own texture.
    Mesh quad;
    quad.AddQuad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0}, {1, 1});
    std::vector<CombineInstance> parts;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            parts.push_back({&quad, Mat4::TRS({x - 30.0f, y - 30.0f, 0}, {}, Vec3::One())});
    GameObject* maze = scene().CreateObject("mazeParent");
    maze->AddComponent<MeshFilter>()->mesh().CombineMeshes(parts);
    maze->AddComponent<MeshRenderer>()->sharedMaterial = Material::Create("wallsStone", Tex("walls"), {1, 0, 0, 1});
    Frames(1);
    // The maze has no layer set and counts as Default, which puts it under the sprites in Middle
    // although it was made after them.
    ASSERT_EQ(DrawnTextures(), (std::vector<std::string>{"walls", "atlas"}));
    const auto& mazeCall = device_->calls[0];
    EXPECT_EQ(mazeCall.vertices.size(), 3600u * 4);
    // Two triangles of three indices for each of the 3600 quads.
    EXPECT_EQ(mazeCall.indexCount, 3600 * 6);
    EXPECT_EQ(mazeCall.vertices[0].r, 255);  // the material colour tints the mesh
    EXPECT_EQ(mazeCall.vertices[0].g, 0);
    // Texture coordinates are flipped to the device's top-down convention.
    EXPECT_FLOAT_EQ(mazeCall.vertices[0].v, 1.0f);
    EXPECT_EQ(device_->calls[1].vertices.size(), 50u * 4);
    EXPECT_EQ(render_->lastFrame().drawCalls, 2);
}

TEST_F(RenderTest, SpriteQuadLandsOnItsPixels) {
    MakeCamera(5);
    SpriteRenderer* r = MakeSprite("coin", Tex("coin"), {1, 1, 0});  // 4 pixels at 4 per unit: one unit
    r->color = {1, 1, 1, 0.5f};
    r->flipX = true;
    Frames(1);
    ASSERT_EQ(device_->calls.size(), 1u);
    const auto& v = device_->calls[0].vertices;
    // Bottom-left corner (0.5, 0.5) in world is 36 pixels right and up of the centre.
    EXPECT_NEAR(v[0].x, 676, 1e-3f);
    EXPECT_NEAR(v[0].y, 324, 1e-3f);
    EXPECT_NEAR(v[2].x, 748, 1e-3f);
    EXPECT_NEAR(v[2].y, 252, 1e-3f);
    // 0.5 x 255 is 127.5, rounded up.
    EXPECT_EQ(v[0].a, 128);
    // Flipping swaps the texture's u and leaves the corners where they were.
    EXPECT_FLOAT_EQ(v[0].u, 1.0f);  // flipped
    EXPECT_FLOAT_EQ(v[1].u, 0.0f);
}

TEST_F(RenderTest, HiddenDisabledAndOffscreenRenderersAreNotDrawn) {
    MakeCamera(5);
    MakeSprite("shown", Tex("shown"), {0, 0, 0});
    MakeSprite("disabled", Tex("disabled"), {0, 0, 0})->SetEnabled(false);
    MakeSprite("inactive", Tex("inactive"), {0, 0, 0})->gameObject().SetActive(false);
    MakeSprite("far", Tex("far"), {40, 0, 0});
    MakeSprite("transparent", Tex("transparent"), {0, 0, 0})->color.a = 0;
    // The view is about 8.89 units wide on each side. This sprite starts at 8.7 and shows a thin
    // strip; moved to 9.5 below, it starts at 9.0 and is out of sight.
    SpriteRenderer* edge = MakeSprite("edge", Tex("edge"), {9.2f, 0, 0});  // half a unit wide, pokes in
    Frames(1);
    EXPECT_EQ(DrawnTextures(), (std::vector<std::string>{"shown", "edge"}));
    // Four of the six sprites are missing from the picture, but only two of them count as culled.
    EXPECT_EQ(render_->lastFrame().renderersCulled, 2);
    edge->gameObject().transform().SetLocalPosition({9.5f, 0, 0});
    Frames(1);
    EXPECT_EQ(DrawnTextures(), (std::vector<std::string>{"shown"}));
}

TEST_F(RenderTest, DarknessMultipliesTheLitLayersAndLeavesForegroundUnlit) {
    Camera* cam = MakeCamera(5);
    MakeSprite("floor", Tex("floor"), {0, 0, 0}, "Default");
    MakeSprite("player", Tex("player"), {0, 0, 0}, "Middle");
    MakeSprite("bubble", Tex("bubble"), {0, 0, 0}, "Foreground");
    Frames(1);
    EXPECT_EQ(device_->lightMaps, 0);  // no Lighting2D: the menu is fully lit

    auto* lighting = cam->gameObject().AddComponent<Lighting2D>();
    lighting->darkness = 1.0f;
    GameObject* torch = scene().CreateObject("torch");
    torch->transform().SetLocalPosition({0, 0, 0});
    auto* light = torch->AddComponent<Light2D>();
    light->radius = 2;
    light->intensity = 1;
    // A disabled light must not reach the light map or the count of lights, which stays at 1
    // below.
    scene().CreateObject("off")->AddComponent<Light2D>()->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(device_->lightMaps, 1);
    EXPECT_EQ(device_->drawsBeforeLight, 2);  // floor and player, then the light, then the bubble
    EXPECT_EQ(DrawnTextures().back(), "bubble");
    EXPECT_EQ(render_->lastFrame().lights, 1);
    const LightMap& map = device_->lastMap;
    // One texel covers 8 x 8 pixels: 1280 / 8 = 160 and 720 / 8 = 90.
    EXPECT_EQ(map.width(), 160);
    EXPECT_EQ(map.height(), 90);
    EXPECT_EQ(device_->lastTexel, 8);
    // The texel at the screen centre is lit; the corner is black.
    EXPECT_GT(map.At(80, 45).r, 0.95f);
    EXPECT_EQ(map.At(0, 0), Color::Black());

    // The named layer itself is now unlit too, so only the floor is drawn before the light map.
    lighting->unlitFromLayer = "Middle";
    Frames(1);
    EXPECT_EQ(device_->drawsBeforeLight, 1);
    // A disabled Lighting2D acts as if there were none, and the light pass is skipped.
    lighting->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(device_->lightMaps, 0);
}

TEST_F(RenderTest, FlickerVariesWithTimeAndDiffersBetweenCopies) {
    GameObject* tpl = scene().CreateTemplate("torchTemplate");
    auto* l = tpl->AddComponent<Light2D>();
    l->flicker = 0.4f;
    l->intensity = 1;
    // Both copies have the same place and settings, so whatever makes them flicker differently
    // must belong to each copy. Torches side by side would otherwise pulse together.
    GameObject* a = scene().Instantiate(*tpl, {0, 0, 0}, Quat::Identity());
    GameObject* b = scene().Instantiate(*tpl, {0, 0, 0}, Quat::Identity());
    const Light2D* la = a->GetComponent<Light2D>();
    const Light2D* lb = b->GetComponent<Light2D>();
    float lo = 1, hi = 0;
    bool differ = false;
    for (float t = 0; t < 3; t += 0.05f) {
        float k = la->SampleAt(t).intensity;
        lo = std::min(lo, k);
        hi = std::max(hi, k);
        differ |= std::abs(k - lb->SampleAt(t).intensity) > 1e-3f;
        // Flicker only dims: 0.4 takes at most that share off an intensity of 1, which leaves 0.6
        // to 1.
        EXPECT_GE(k, 0.6f - 1e-5f);
        EXPECT_LE(k, 1.0f);
        // Asking again for the same time gives the same value, so the flicker depends on time and
        // not on how often it is sampled.
        EXPECT_EQ(k, la->SampleAt(t).intensity);
    }
    EXPECT_GT(hi - lo, 0.05f);
    EXPECT_TRUE(differ);
    EXPECT_EQ(Light2D::All().size(), 2u);  // the template is not a light of the scene
}

TEST_F(RenderTest, OverlaysDrawLastInScreenPixels) {
    struct Box : RenderOverlay {
        std::shared_ptr<Texture> tex = Tex("ui");
        void DrawOverlay(RenderContext& ctx, int w, int h) override {
            // Overlay corners are given in screen pixels with y pointing up, and the view turns
            // them into frame positions with y pointing down. They run anticlockwise from the
            // bottom left to match the texture corners (0, 0) and (1, 1).
            const Vec2 c[4] = {ctx.view.Apply({0, 0}), ctx.view.Apply({10, 0}), ctx.view.Apply({10, 10}),
                               ctx.view.Apply({0, 10})};
            ctx.list->AddQuad(tex.get(), BlendMode::Alpha, c, {0, 0}, {1, 1}, Color::White());
        }
    } box;
    MakeCamera();
    // Even the front layer of the scene has to end up beneath the overlay.
    MakeSprite("world", Tex("world"), {0, 0, 0}, "Foreground");
    render_->AddOverlay(&box);
    Frames(1);
    ASSERT_EQ(DrawnTextures(), (std::vector<std::string>{"world", "ui"}));
    EXPECT_FLOAT_EQ(device_->calls[1].vertices[0].y, 720);  // screen y 0 is the frame's last row
    // The overlay is a local object handed over by address, so it is taken off again while it
    // still exists.
    render_->RemoveOverlay(&box);
    Frames(1);
    EXPECT_EQ(DrawnTextures(), (std::vector<std::string>{"world"}));
}

TEST_F(RenderTest, BrokenMeshIsReportedOnceAndSkipped) {
    MakeCamera();
    GameObject* o = scene().CreateObject("broken");
    Mesh& m = o->AddComponent<MeshFilter>()->mesh();
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Index 5 doesn't exist among three vertices, so the mesh fails its check.
    m.triangles = {0, 1, 5};
    o->AddComponent<MeshRenderer>();
    // Several frames, because the fault is found on each of them but may be logged just once.
    Frames(3);
    EXPECT_TRUE(device_->calls.empty());
    long reports = 0;
    for (const auto& line : Log::Lines()) reports += line.find("not drawing broken") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(RenderTest, AMeshChangedInPlaceThroughItsFilterIsDrawnAsChanged) {
    MakeCamera();
    GameObject* o = scene().CreateObject("quad");
    auto* filter = o->AddComponent<MeshFilter>();
    filter->mesh().AddQuad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0}, {1, 1});
    o->AddComponent<MeshRenderer>();
    Frames(1);
    ASSERT_EQ(device_->calls.size(), 1u);
    const float x = device_->calls[0].vertices[1].x;
    // MarkChanged isn't called here. Getting the mesh from its filter again must be enough for the
    // new position to be used, although no list has changed its size.
    filter->mesh().vertices[1].x = 2;  // one unit further right: 72 pixels at this zoom
    Frames(1);
    ASSERT_EQ(device_->calls.size(), 1u);
    EXPECT_NEAR(device_->calls[0].vertices[1].x, x + 72, 1e-3f);
    filter->mesh().triangles[0] = 9;  // same sizes, now broken
    Frames(1);
    EXPECT_TRUE(device_->calls.empty());
    EXPECT_TRUE(Log::Contains("not drawing quad"));
}

TEST_F(RenderTest, ScreenshotWritesThePngOfTheLastFrame) {
    MakeCamera();
    std::string path = dataFolder() + "/shot.png", error;
    ASSERT_TRUE(render_->SaveScreenshot(path, error)) << error;
    // SaveScreenshot was called before any frame had run, so it had to draw one itself.
    EXPECT_EQ(device_->frames, 1);  // no frame yet: one was drawn for the shot
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The recording device encodes every picture as these four bytes. The hex escape ends before
    // the P, which is not a hex digit.
    EXPECT_EQ(bytes, "\x89PNG");
    EXPECT_FALSE(render_->SaveScreenshot(dataFolder() + "/no/such/folder/x.png", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST_F(RenderTest, AShotOfAFrameGoneToTheDisplayDrawsTheSameFrameAgainToKeep) {
    MakeCamera();
    MakeSprite("coin", Tex("coin"), {1, 1, 0});
    const std::string path = dataFolder() + "/shot.png";
    std::string error;
    // In the first pass the finished frame can still be read back. In the second it has gone to
    // the display, and the shot must ask the device to keep the next frame and draw once more.
    for (bool straight : {false, true}) {
        device_->straightToDisplay = straight;
        device_->keepRequests = 0;
        Frames(2);
        const int frames = device_->frames;
        // A copy, because the device empties its list whenever a new frame begins.
        const auto before = device_->calls;
        ASSERT_TRUE(render_->SaveScreenshot(path, error)) << error;
        EXPECT_EQ(device_->keepRequests, straight ? 1 : 0);
        EXPECT_EQ(device_->frames, frames + (straight ? 1 : 0));
        ASSERT_EQ(device_->calls.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(device_->calls[i].texture, before[i].texture);
            EXPECT_EQ(device_->calls[i].vertices.size(), before[i].vertices.size());
            // The repeated frame must show the same moment: same batches, same sizes, same
            // positions.
            EXPECT_EQ(device_->calls[i].vertices[0].x, before[i].vertices[0].x);
        }
        // A second shot of the same frame needs no third drawing.
        ASSERT_TRUE(render_->SaveScreenshot(path, error)) << error;
        // The kept frame stays readable until another one ends, so the number of requests doesn't
        // grow.
        EXPECT_EQ(device_->keepRequests, straight ? 1 : 0);
    }
}

TEST(RenderSystemNull, DrawsNothingAndRefusesScreenshotsClearly) {
    Log::SetEcho(false);
    Engine engine;
    // Without a device of its own, the render system falls back to the null device.
    auto* render = engine.AddSystem<RenderSystem>();
    GameObject* o = engine.scene().CreateObject("cam");
    o->AddComponent<Camera>();
    o->AddComponent<TextMesh>()->SetText("never drawn");
    engine.StartScene();
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(render->framesDrawn(), 0);
    EXPECT_EQ(render->device().Name(), "null");
    std::string error;
    EXPECT_FALSE(render->SaveScreenshot("/tmp/never.png", error));
    EXPECT_NE(error.find("draws no frames"), std::string::npos);
    // Text is turned into an image only when it is to be drawn, so here that never happened.
    EXPECT_EQ(o->GetComponent<TextMesh>()->rasterCount(), 0);
}

namespace {
// A 60 x 60 floor of unit quads centred on the origin, merged into one mesh as a maze is.
Mesh MergedFloor() {
    Mesh quad;
    quad.AddQuad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0}, {1, 1});
    std::vector<CombineInstance> parts;
    // Centres run from -29.5 to 29.5, so the floor covers exactly -30 to 30 both ways.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) parts.push_back({&quad, Mat4::TRS({x - 29.5f, y - 29.5f, 0}, {}, Vec3::One())});
    Mesh m;
    m.CombineMeshes(parts);
    return m;
}

// Whether the triangle's inside meets the frame's, by separating axes: the frame's two
// and the normals of the triangle's edges.
bool TriangleTouchesFrame(const RenderVertex* t, float w, float h) {
    const Vec2 p[3] = {{t[0].x, t[0].y}, {t[1].x, t[1].y}, {t[2].x, t[2].y}};
    const Vec2 box[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    // Projects both shapes onto the axis and compares the two ranges. The axis needn't have length
    // 1, since both ranges are stretched alike.
    auto separated = [&](Vec2 axis) {
        // The ranges start inside out, so the first point projected sets both ends.
        float a0 = 1e30f, a1 = -1e30f, b0 = 1e30f, b1 = -1e30f;
        for (Vec2 q : p) a0 = std::min(a0, Vec2::Dot(q, axis)), a1 = std::max(a1, Vec2::Dot(q, axis));
        for (Vec2 q : box) b0 = std::min(b0, Vec2::Dot(q, axis)), b1 = std::max(b1, Vec2::Dot(q, axis));
        // Equality counts as separated: a triangle that merely shares an edge with the frame
        // covers no part of it.
        return a1 <= b0 || b1 <= a0;
    };
    if (separated({1, 0}) || separated({0, 1})) return false;
    for (int k = 0; k < 3; ++k) {
        const Vec2 e = p[(k + 1) % 3] - p[k];
        // The edge turned by a quarter is its normal. If two corners coincide the axis is zero,
        // both ranges shrink to 0 and the triangle counts as not touching, which suits one without
        // area.
        if (separated({-e.y, e.x})) return false;
    }
    return true;
}
}  // namespace

TEST_F(RenderTest, ALargeMeshDrawsTheTrianglesOnScreenAndFewOthers) {
    struct Case {
        const char* what;
        Vec3 cameraAt;
        float parentTurn;  // degrees about z
        float parentScale;
    };
    // The corner case looks past the floor's edge, so part of the view is empty. The turned one
    // makes the visible rectangle slanted in the mesh's own space, and the mirrored one swaps left
    // and right there, so the rectangle's smallest and largest x have to be sorted again.
    const Case cases[] = {
        {"centre", {0, 0, -10}, 0, 1},
        {"corner", {-29, 29, -10}, 0, 1},
        {"turned and scaled", {3, -2, -10}, 30, 1.5f},
        {"mirrored", {0, 5, -10}, 0, -1},
    };
    Camera* cam = MakeCamera(5);  // 10 units tall, about 17.8 wide
    GameObject* parent = scene().CreateObject("mazeParent");
    GameObject* floor = scene().CreateObject("floor");
    floor->transform().SetParent(&parent->transform());
    floor->AddComponent<MeshFilter>()->mesh() = MergedFloor();
    floor->AddComponent<MeshRenderer>();
    for (const Case& c : cases) {
        cam->transform().SetLocalPosition(c.cameraAt);
        parent->transform().SetLocalRotation(Quat::Euler({0, 0, c.parentTurn}));
        // Only x takes the negative sign. Negating y as well would make a half turn and not a
        // mirror image.
        parent->transform().SetLocalScale({c.parentScale, std::fabs(c.parentScale), 1});
        Frames(1);
        ASSERT_EQ(device_->calls.size(), 1u) << c.what;  // one call, however many spans
        const auto& drawn = device_->calls[0];
        const int drawnTriangles = drawn.indexCount / 3;
        // The whole mesh, drawn with nothing left out (no visible rectangle), for comparison:
        // every vertex of a triangle on screen must be among the ones drawn.
        DrawList all;
        // The same camera and frame size as the real drawing, so that equal vertices get equal
        // floats and can be compared exactly.
        RenderContext whole{&all, cam->WorldToFrame(1280, 720), nullptr, {}};
        floor->GetComponent<MeshRenderer>()->Draw(whole);
        int onScreen = 0;
        std::multiset<std::tuple<float, float, float, float>> want, got;
        auto key = [](const RenderVertex& v) { return std::tuple{v.x, v.y, v.u, v.v}; };
        // Goes through the full index list triangle by triangle and notes the corners of those
        // that meet the frame.
        for (size_t t = 0; t + 2 < all.indices().size(); t += 3) {
            const RenderVertex tri[3] = {all.vertices()[all.indices()[t]], all.vertices()[all.indices()[t + 1]],
                                         all.vertices()[all.indices()[t + 2]]};
            if (!TriangleTouchesFrame(tri, 1280, 720)) continue;
            ++onScreen;
            for (const auto& v : tri) want.insert(key(v));
        }
        for (const auto& v : drawn.vertices) got.insert(key(v));
        // Only presence is checked, so extra vertices in the drawn batch do no harm here; the
        // limits below keep their number down.
        for (const auto& v : want) EXPECT_TRUE(got.count(v)) << c.what << " lost a vertex on screen";
        EXPECT_GT(onScreen, 0) << c.what;
        // The view shows about a twentieth of the floor; spans of a row poke out of it.
        EXPECT_LT(drawnTriangles, static_cast<int>(all.indices().size() / 3) / 4) << c.what << ": too much off screen";
        // A lower bound to go with the upper one: at least as many triangles must be drawn as are
        // on screen.
        EXPECT_GE(drawnTriangles, onScreen) << c.what;
    }
}
