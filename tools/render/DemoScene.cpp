// Scene builders for the render demo and benchmark.
#include "DemoScene.h"

#include <algorithm>


#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/Lighting2D.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace demo {
using namespace eng;

namespace {

// `halfHeight` is half of the visible height in world units, so 5 shows ten rows of unit cells.
GameObject* MakeCamera(Scene& scene, float halfHeight) {
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetLocalPosition({0, 0, -10});
    auto* c = cam->AddComponent<Camera>();
    c->orthographicSize = halfHeight;
    c->backgroundColor = {0.02f, 0.02f, 0.03f, 1};
    return cam;
}

// A floor of cols x rows cells with walls round the border and along every `wallEvery`th
// column, merged into one mesh on one object, or with `chunk` > 0 into one mesh per
// chunk x chunk cells, each on a child object of its own (as a chunked maze is drawn).
GameObject* MakeMaze(Scene& scene, const DemoArt& art, int cols, int rows, int wallEvery, int chunk = 0) {
    // One unit quad of each kind, centred on the origin, is stamped once per cell. The combine
    // parts point at these locals, so the quads must stay alive until CombineMeshes has run.
    Mesh floorQuad, wallQuad;
    Vec2 a, b;
    art.MeshUv("floor", a, b);
    floorQuad.AddQuad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, a, b);
    art.MeshUv("wall", a, b);
    wallQuad.AddQuad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, a, b);
    // Shared by all the pieces, so splitting the maze into chunks adds meshes but no further
    // materials.
    auto material = Material::Create("wallsStone", art.texture());
    // Fills one object with the cells from x0, y0 up to but not including x1, y1. Coordinates
    // count over the whole maze, so the wall pattern and the positions do not depend on how it is
    // chunked.
    auto addMesh = [&](GameObject* o, int x0, int y0, int x1, int y1) {
        std::vector<CombineInstance> parts;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Inner wall columns have openings where y % 4 is 1. With 18 x 10 cells and
                // wallEvery 6, columns 6 and 12 are open at rows 1 and 5; row 9 also fits but
                // belongs to the border. Testing wallEvery > 0 first avoids a modulo by zero.
                bool wall = x == 0 || y == 0 || x == cols - 1 || y == rows - 1 ||
                            (wallEvery > 0 && x % wallEvery == 0 && y % 4 != 1);
                // Centres the maze on the origin: with 18 columns, column 0 lies at -8.5 and
                // column 17 at 8.5.
                Vec3 at{x - cols * 0.5f + 0.5f, y - rows * 0.5f + 0.5f, 0};
                parts.push_back({wall ? &wallQuad : &floorQuad, Mat4::TRS(at, Quat::Identity(), Vec3::One())});
            }
        o->AddComponent<MeshFilter>()->mesh().CombineMeshes(parts);
        auto* r = o->AddComponent<MeshRenderer>();
        r->sharedMaterial = material;
        r->sortingLayerName = "Default";
        r->sortingOrder = -10;
    };
    GameObject* maze = scene.CreateObject("mazeParent");
    maze->tag = "Maze";
    // Without chunks the parent carries the mesh itself; with chunks it has none and just groups
    // the pieces.
    if (chunk <= 0) {
        addMesh(maze, 0, 0, cols, rows);
        return maze;
    }
    for (int y = 0; y < rows; y += chunk)
        for (int x = 0; x < cols; x += chunk) {
            GameObject* piece = scene.CreateObject("mazeChunk");
            // The piece is given no offset of its own, because its vertices already hold positions
            // in the whole maze. Moving it to its chunk's corner would shift the cells twice.
            piece->transform().SetParent(&maze->transform());
            // The last chunk in a row or column is cut at the border: 60 columns in chunks of 16
            // start at 0, 16, 32 and 48, and the last is 12 wide.
            addMesh(piece, x, y, std::min(cols, x + chunk), std::min(rows, y + chunk));
        }
    return maze;
}

// `name` names the scene object, `sprite` is the key in the art atlas. The renderer is returned so
// that callers can still adjust colour or scale.
SpriteRenderer* MakeSprite(Scene& scene, const DemoArt& art, const char* name, const char* sprite, Vec3 at,
                           const char* layer, int order = 0) {
    GameObject* o = scene.CreateObject(name);
    o->transform().SetLocalPosition(at);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = art.Sprite(sprite);
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
}

// Sets common defaults for labels; the caller can change size and order through the returned
// component.
TextMesh* MakeText(Scene& scene, const char* name, const char* text, Vec3 at, Color color) {
    GameObject* o = scene.CreateObject(name);
    o->transform().SetLocalPosition(at);
    auto* t = o->AddComponent<TextMesh>();
    t->SetText(text);
    t->characterSize = 0.42f;
    t->fontSize = 40;
    t->anchor = TextAnchor::MiddleCenter;
    t->color = color;
    t->sortingLayerName = "Foreground";
    return t;
}

Light2D* MakeLight(Scene& scene, const char* name, Vec3 at, float radius, Color color, float intensity, float flicker) {
    GameObject* o = scene.CreateObject(name);
    o->transform().SetLocalPosition(at);
    auto* l = o->AddComponent<Light2D>();
    l->radius = radius;
    l->color = color;
    l->intensity = intensity;
    l->flicker = flicker;
    return l;
}

}  // namespace

void BuildDemoScene(Engine& engine, const DemoArt& art) {
    Scene& scene = engine.scene();
    GameObject* cam = MakeCamera(scene, 5);
    auto* lighting = cam->AddComponent<Lighting2D>();
    lighting->darkness = 0.92f;
    lighting->ambientColor = {0.7f, 0.8f, 1.0f, 1};

    // Ten rows fill the camera's height exactly, and with no chunk given the maze is a single
    // mesh.
    MakeMaze(scene, art, 18, 10, 6);
    MakeSprite(scene, art, "ItemGold(Clone)", "coin", {-4.2f, -1.4f, 0}, "Default");
    MakeSprite(scene, art, "Blood(Clone)", "blood", {0.9f, -2.6f, 0}, "Back");
    MakeSprite(scene, art, "Zombie(Clone)", "zombie", {3.3f, -1.2f, 0}, "Middle");
    // Shares its layer with the zombie, so order 1 settles which of the two is in front where they
    // overlap.
    MakeSprite(scene, art, "Player(Clone)", "player", {1.8f, -1.8f, 0}, "Middle", 1);
    MakeSprite(scene, art, "Torch(Clone)", "torch", {-5.5f, 1.5f, 0}, "Middle");
    MakeSprite(scene, art, "buble", "bubble", {1.8f, -0.2f, 0}, "Foreground")->color = {1, 1, 1, 0.9f};
    TextMesh* hint = MakeText(scene, "bubleText", "+150$", {1.8f, -0.1f, 0}, {0.15f, 0.12f, 0.05f, 1});
    // The bubble is on the same layer with order 0, so the text needs a higher order to be drawn
    // over it.
    hint->sortingOrder = 1;
    hint->characterSize = 0.36f;

    const char* lines[][2] = {
        {"TextEnglish", "Level 3: find the key!"},
        {"TextRussian", "Уровень 3: найди ключ!"},
        {"TextChinese", "第3关：找到钥匙！"},
        {"TextJapanese", "レベル3：鍵を見つけて！"},
        {"TextKorean", "레벨 3: 열쇠를 찾아라!"},
        {"TextArabic", "المستوى 3: ابحث عن المفتاح!"},
    };
    // The count must match the table above. Lines step down by 0.62, from y = 4.1 to y = 1.0.
    for (int i = 0; i < 6; ++i)
        MakeText(scene, lines[i][0], lines[i][1], {5.3f, 4.1f - i * 0.62f, 0}, {1.0f, 0.93f, 0.75f, 1});

    GameObject* sparks = scene.CreateObject("sparks(Clone)");
    sparks->transform().SetLocalPosition({-4.2f, -1.4f, 0});
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->settings.looping = false;
    ps->settings.duration = 0.1f;
    // No steady emission and no looping: the 40 sparks of the burst at time 0 are all there is,
    // and they are gone after at most 1.2 seconds, so a picture has to be taken before that.
    ps->settings.rateOverTime = 0;
    ps->settings.bursts = {{0.0f, 40}};
    ps->settings.lifetimeMin = 0.6f;
    ps->settings.lifetimeMax = 1.2f;
    ps->settings.speedMin = 1.5f;
    ps->settings.speedMax = 4.0f;
    ps->settings.sizeMin = 0.08f;
    ps->settings.sizeMax = 0.18f;
    ps->settings.drag = 1.0f;
    ps->settings.colorOverLife = {{0, {1, 0.95f, 0.6f, 1}}, {0.5f, {1, 0.6f, 0.1f, 0.9f}}, {1, {0.8f, 0.2f, 0, 0}}};
    // Sparks glow: drawn after the light map, so the darkness does not dim them.
    ps->blend = BlendMode::Additive;
    ps->sortingLayerName = "Foreground";

    // The two lights repeat the positions of the torch and player sprites, with no link between
    // them, so moving a sprite means changing its light too. The torch flickers, the player's
    // light is steady.
    MakeLight(scene, "torchLight", {-5.5f, 1.5f, 0}, 3.8f, {1.0f, 0.72f, 0.4f, 1}, 1.3f, 0.25f);
    MakeLight(scene, "playerLight", {1.8f, -1.8f, 0}, 4.2f, {0.9f, 0.95f, 1.0f, 1}, 1.2f, 0.0f);
}

// Builds a fixed load of 3600 cells, 3600 sprites and 20 lights. The options change how much of it
// the camera sees and how the maze mesh is split, so runs with different options stay comparable.
void BuildBenchScene(Engine& engine, const DemoArt& art, const BenchOptions& options) {
    Scene& scene = engine.scene();
    GameObject* cam = MakeCamera(scene, options.viewHalfHeight);
    cam->AddComponent<Lighting2D>()->darkness = 0.9f;
    MakeMaze(scene, art, 60, 60, 4, options.chunk);
    const char* looks[] = {"coin", "zombie", "player", "blood"};
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            // The offset 29.5 is the one MakeMaze gives for 60 cells, so sprites sit on cell
            // centres, walls included. Taking the look from (x + y) % 4 makes neighbours differ
            // and gives 900 sprites of each look.
            SpriteRenderer* r = MakeSprite(scene, art, "benchSprite", looks[(x + y) % 4],
                                           {x - 29.5f, y - 29.5f, 0}, "Middle");
            r->gameObject().transform().SetLocalScale({0.8f, 0.8f, 1});
        }
    // A grid of five columns and four rows: i % 5 picks the column and the integer division i / 5
    // the row. Light 7 is in column 2, row 1, at (0, -7.5). Radius 9 exceeds half the spacing, so
    // neighbouring lights overlap.
    for (int i = 0; i < 20; ++i)
        MakeLight(scene, "benchLight", {-25.0f + (i % 5) * 12.5f, -22.0f + (i / 5) * 14.5f, 0}, 9, {1, 0.8f, 0.6f, 1}, 1,
                  0.2f);
}

}  // namespace demo
