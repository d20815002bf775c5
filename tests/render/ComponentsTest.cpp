// Render components: copies of templates, scene dump fields, text caching, effects.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RenderFixture.h"
#include "engine/automation/SceneDump.h"
#include "engine/render/Light2D.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"

using namespace eng;
using testing_support::RenderTest;

namespace {
// Checks the render components from outside: tests set fields on sprites, texts and effects, then
// either run frames and read the device's draw calls, or look at the scene dump. The device's list
// holds the calls of the latest frame only, so each check follows its own Frames. ComponentDump
// returns the first component of the given type in an object's dump, or a null value if there is
// none, so the field comparisons after it fail.
nlohmann::json ComponentDump(const GameObject& o, const std::string& type) {
    nlohmann::json dump = SceneDump::Object(o);
    for (auto& c : dump["components"])
        if (c["type"] == type) return c;
    return {};
}
}  // namespace

TEST_F(RenderTest, TemplateCopiesCarryTheirRenderFields) {
    GameObject* tpl = scene().CreateTemplate("ItemGold");
    auto* sr = tpl->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(Tex("coin"), {}, {0.5f, 0.5f}, 4, "coin");
    sr->color = {1, 0.5f, 0, 1};
    sr->sortingLayerName = "Middle";
    sr->sortingOrder = 3;
    auto* tm = tpl->AddComponent<TextMesh>();
    tm->SetText("+50$");
    tm->characterSize = 0.3f;
    auto* ps = tpl->AddComponent<ParticleSystem>();
    // Switched off so that the copy, once in the scene, shows that this setting was carried over:
    // it must not be playing.
    ps->settings.playOnAwake = false;
    ps->settings.bursts = {{0, 12}};
    auto* mf = tpl->AddComponent<MeshFilter>();
    mf->mesh().AddQuad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0}, {1, 1});
    tpl->AddComponent<Light2D>()->radius = 1.5f;

    GameObject* copy = scene().Instantiate(*tpl, {2, 0, 0}, Quat::Identity());
    EXPECT_EQ(copy->name, "ItemGold(Clone)");
    auto* csr = copy->GetComponent<SpriteRenderer>();
    EXPECT_EQ(csr->sprite, sr->sprite);
    EXPECT_EQ(csr->color, sr->color);
    EXPECT_EQ(csr->sortingLayerName, "Middle");
    EXPECT_EQ(csr->sortingOrder, 3);
    EXPECT_EQ(copy->GetComponent<TextMesh>()->text(), "+50$");
    EXPECT_EQ(copy->GetComponent<ParticleSystem>()->settings.bursts.size(), 1u);
    EXPECT_FALSE(copy->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_EQ(copy->GetComponent<Light2D>()->radius, 1.5f);
    // Copies share the template's mesh until one of them changes its own.
    auto* cmf = copy->GetComponent<MeshFilter>();
    EXPECT_EQ(cmf->sharedMesh, mf->sharedMesh);
    // Asking for the mesh through mesh() gives the copy one of its own before it is cleared, so
    // the template keeps the four corners of its quad. Changing it through sharedMesh would reach
    // both.
    cmf->mesh().Clear();
    EXPECT_NE(cmf->sharedMesh, mf->sharedMesh);
    EXPECT_EQ(mf->sharedMesh->vertexCount(), 4);
    // Only the copy is in the scene's registries.
    EXPECT_EQ(Renderer::All().size(), 3u);  // sprite, text, effect of the copy
}

TEST_F(RenderTest, DumpShowsVisibilityTextAndColour) {
    MakeCamera();
    GameObject* label = scene().CreateObject("ammoText");
    auto* t = label->AddComponent<TextMesh>();
    t->SetText("6");
    t->color = {1, 0, 0, 0.5f};
    nlohmann::json j = ComponentDump(*label, "TextMesh");
    EXPECT_EQ(j["text"], "6");
    EXPECT_EQ(j["visible"], true);
    EXPECT_EQ(j["sortingLayerName"], "Default");
    // The comparison is exact, which works because 0, 0.5 and 1 have exact float values.
    EXPECT_EQ(j["color"], nlohmann::json::array({1.0, 0.0, 0.0, 0.5}));

    SpriteRenderer* sr = MakeSprite("ItemKey(Clone)", Tex("key"), {0, 0, 0});
    sr->SetEnabled(false);  // a picked-up item hides its sprite
    j = ComponentDump(sr->gameObject(), "SpriteRenderer");
    EXPECT_EQ(j["visible"], false);
    EXPECT_EQ(j["enabled"], false);
    EXPECT_EQ(j["sprite"], "key");

    // Enabled again first, so that only the inactive object can account for the sprite being
    // hidden.
    sr->SetEnabled(true);
    sr->gameObject().SetActive(false);
    EXPECT_EQ(ComponentDump(sr->gameObject(), "SpriteRenderer")["visible"], false);

    GameObject* fx = scene().CreateObject("shootEffect");
    fx->AddComponent<ParticleSystem>()->settings.playOnAwake = false;
    j = ComponentDump(*fx, "ParticleSystem");
    EXPECT_EQ(j["isPlaying"], false);
    EXPECT_EQ(j["particleCount"], 0);
}

TEST_F(RenderTest, TextIsDrawnOncePerChangeNotPerFrame) {
    MakeCamera();
    GameObject* o = scene().CreateObject("label");
    auto* t = o->AddComponent<TextMesh>();
    t->SetText("abc");
    Frames(5);
    // The first frame draws the text into a picture and the other four reuse it.
    EXPECT_EQ(t->rasterCount(), 1);
    t->color = {1, 1, 1, 0.2f};  // fading: tinted, not drawn again
    Frames(2);
    EXPECT_EQ(t->rasterCount(), 1);
    t->SetText("abcd");
    Frames(2);
    EXPECT_EQ(t->rasterCount(), 2);
    // A plain field with no setter to announce the change, so the component has to notice it by
    // itself at the next frame.
    t->fontSize = 20;
    Frames(1);
    EXPECT_EQ(t->rasterCount(), 3);
    t->SetText("");
    Frames(1);
    EXPECT_EQ(t->rasterCount(), 3);  // nothing to draw
    EXPECT_EQ(t->size(), (Vec2{0, 0}));
}

TEST_F(RenderTest, TextSizeAndAnchorPlaceTheBlock) {
    MakeCamera(5);
    GameObject* o = scene().CreateObject("label");
    o->transform().SetLocalPosition({1, 1, 0});
    auto* t = o->AddComponent<TextMesh>();
    t->SetText("abcd\nef");  // the fake rasterizer: 40 x 40 pixels
    t->fontSize = 40;
    t->characterSize = 0.5f;  // 40 pixels per em: 80 pixels make one unit
    struct Case {
        TextAnchor anchor;
        Vec2 min;  // world bottom-left of the block
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, {1, 0.5f}},
        {TextAnchor::MiddleCenter, {0.75f, 0.75f}},
        {TextAnchor::LowerRight, {0.5f, 1}},
    };
    // With UpperLeft the block hangs from (1, 1), so its bottom-left corner is at (1, 0.5), which
    // is frame pixel 640 + 72 = 712 and 360 - 36 = 324.
    for (const Case& c : cases) {
        t->anchor = c.anchor;
        Frames(1);
        // 40 pixels at 80 per unit make half a unit each way, whatever the anchor.
        EXPECT_EQ(t->size(), (Vec2{0.5f, 0.5f}));
        ASSERT_EQ(device_->calls.size(), 1u);
        const auto& v = device_->calls[0].vertices[0];  // bottom-left corner
        EXPECT_NEAR(v.x, 640 + c.min.x * 72, 1e-3f);
        EXPECT_NEAR(v.y, 360 - c.min.y * 72, 1e-3f);
    }
    // Changing the anchor only moves the block, so one rasterizing serves all three cases.
    EXPECT_EQ(text_.calls, 1);
}

TEST_F(RenderTest, ALongTextShrinksToItsWidthAndARimFadesWithIt) {
    MakeCamera(5);
    GameObject* o = scene().CreateObject("label");
    auto* t = o->AddComponent<TextMesh>();
    t->SetText("abcd\nef");  // the fake rasterizer: 40 x 40 pixels
    t->fontSize = 40;
    t->characterSize = 0.5f;  // half a unit across
    // Half the natural width of 0.5, so the whole block is scaled by 0.5 and its height shrinks
    // along with its width.
    t->maxWidth = 0.25f;
    Frames(1);
    EXPECT_EQ(t->size(), (Vec2{0.25f, 0.25f}));
    EXPECT_FLOAT_EQ(t->fitScale(), 0.5f);
    t->maxWidth = 2;
    Frames(1);
    EXPECT_EQ(t->size(), (Vec2{0.5f, 0.5f})) << "a limit it keeps to changes nothing";
    EXPECT_FLOAT_EQ(t->fitScale(), 1);

    t->outlineWidth = 0.05f;
    t->outlineColor = {0, 0, 0, 1};
    t->color = {1, 1, 1, 0.5f};
    Frames(1);
    ASSERT_EQ(device_->calls.size(), 1u);
    const auto& v = device_->calls[0].vertices;
    // Each stamp is a quad of four vertices, so the rim takes vertices 0 to 31 and the text begins
    // at 32.
    ASSERT_EQ(v.size(), 9u * 4) << "eight rim stamps, then the text";
    EXPECT_EQ(v[0].r, 0);
    // The rim's own alpha of 1 is multiplied by the text's 0.5: 127.5, or about 128.
    EXPECT_NEAR(v[0].a, 128, 1) << "the rim fades with the text";
    EXPECT_EQ(v[32].r, 255);
    EXPECT_NEAR(v[0].x - v[32].x, 0.05f * 72, 1e-3f) << "the first stamp sits a rim's width to the right";
}

TEST_F(RenderTest, EffectsPlayOnAwakeStepOnlyWhileActiveAndDraw) {
    MakeCamera();
    GameObject* o = scene().CreateObject("sparks");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->settings.looping = false;
    ps->settings.duration = 0.1f;
    // No steady stream, so the single burst at time 0 accounts for exactly 30 particles.
    ps->settings.rateOverTime = 0;
    ps->settings.bursts = {{0, 30}};
    // Equal limits fix every lifetime at half a second, which makes the moment the effect ends
    // predictable.
    ps->settings.lifetimeMin = ps->settings.lifetimeMax = 0.5f;
    ps->blend = BlendMode::Additive;
    Frames(1);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 30);
    ASSERT_EQ(device_->calls.size(), 1u);
    EXPECT_EQ(device_->calls[0].texture, "particle-dot");
    EXPECT_EQ(device_->calls[0].blend, BlendMode::Additive);
    // All particles share one draw call, with four vertices each.
    EXPECT_EQ(device_->calls[0].vertices.size(), 30u * 4);

    o->SetActive(false);
    Frames(60);  // a second: would have ended the burst if it ran
    EXPECT_EQ(ps->particleCount(), 30);
    o->SetActive(true);
    // 40 frames are about 0.67 seconds, longer than the lifetime of 0.5. With looping off and the
    // duration of 0.1 over, the effect ends when its last particle dies.
    Frames(40);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    // Playing again starts from time 0, so the burst fires a second time.
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 30);
    // Stop prevents new particles and Clear removes the living ones; with none left, no draw call
    // may be made.
    ps->Stop();
    ps->Clear();
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(device_->calls.empty());
}

TEST_F(RenderTest, CopiesOfAnEffectScatterDifferently) {
    GameObject* tpl = scene().CreateTemplate("blood");
    auto* ps = tpl->AddComponent<ParticleSystem>();
    ps->settings.bursts = {{0, 5}};
    // A range of speeds leaves room for chance; with equal limits the copies would have less to
    // differ in.
    ps->settings.speedMin = 0;
    ps->settings.speedMax = 3;
    auto velocities = [&] {
        GameObject* a = scene().Instantiate(*tpl, {0, 0, 0}, Quat::Identity());
        GameObject* b = scene().Instantiate(*tpl, {0, 0, 0}, Quat::Identity());
        // The burst fires only when a frame runs; without it the lists would be empty and at(0)
        // would throw.
        Frames(1);
        return std::make_pair(a->GetComponent<ParticleSystem>()->simulation().particles().at(0).velocity,
                              b->GetComponent<ParticleSystem>()->simulation().particles().at(0).velocity);
    };
    auto [a, b] = velocities();
    // Both copies share place, settings and age, so only their random numbers can separate the
    // first particles. A common seed would make every such effect look the same.
    EXPECT_NE(a, b);
}
