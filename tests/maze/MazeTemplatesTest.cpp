// The maze's scene data with the real templates: dungeon types, the merge, the loading display.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/audio/ReverbZone.h"
#include "engine/core/Layers.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/physics/BoxCollider2D.h"
#include "maze/MazeTestSupport.h"
#include "platform/GameLayers.h"
#include "scene/MazeTemplates.h"
#include "scene/MazeTileColliders.h"
#include "support/CameraRig.h"

namespace {

using maze_test::SeedGiving;
using maze_test::SidesOf;
using maze_test::TileSides;
using maze_test::TileTable;

class MazeTemplatesTest : public testing_support::EngineTest {
protected:
    MazeGenerator2d* gen = nullptr;
    eng::GameObject* camera = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        // The null device: effects step, nothing is drawn.
        engine().AddSystem<eng::RenderSystem>();
        camera = testing_support::MakeCameraRig(scene()).object;
        gen = camera->AddComponent<MazeGenerator2d>();
        scene::BuildMazeTemplates(scene(), *gen);
        engine().StartScene();
    }
    bool RunToFinish(long maxFrames) {
        size_t from = eng::Log::Lines().size();
        for (long i = 0; i < maxFrames; ++i) {
            Frames(1);
            if (eng::Log::Find("game ready!", from) >= 0) return true;
        }
        return false;
    }
    eng::MeshRenderer* MazeRenderer() { return gen->mazeParent->GetComponent<eng::MeshRenderer>(); }
};

TEST_F(MazeTemplatesTest, EachTileTemplateIsNamedAfterItsFieldAndDrawsAndCollides) {
    for (const TileSides& t : TileTable()) {
        eng::GameObject* tmpl = maze_test::TileField(*gen, t.name).get();
        ASSERT_NE(tmpl, nullptr) << t.name;
        EXPECT_EQ(tmpl->name, t.name);
        maze_test::OneCellMaze(*gen, t);
        gen->PlaceCells();
        auto placed = scene().FindAll(std::string(t.name) + "(Clone)");
        ASSERT_EQ(placed.size(), 1u) << t.name;
        eng::GameObject* tile = placed[0];
        EXPECT_EQ(tile->tag, "MazePart");
        EXPECT_EQ(tile->layer, layers::kWalls);
        EXPECT_EQ(eng::Layers::LayerToName(tile->layer), "Walls");
        // The template carries the drawing; a placed tile keeps only what it keeps after
        // the merge, which draws it from the template's mesh.
        auto* filter = tmpl->GetComponent<eng::MeshFilter>();
        ASSERT_NE(filter, nullptr);
        std::string error;
        EXPECT_TRUE(filter->sharedMesh->Validate(error)) << t.name << ": " << error;
        EXPECT_NE(tmpl->GetComponent<eng::MeshRenderer>(), nullptr);
        EXPECT_EQ(tile->GetComponent<eng::MeshFilter>(), nullptr);
        EXPECT_EQ(tile->GetComponent<eng::MeshRenderer>(), nullptr);
        const scene::CellWalls walls{!t.right, !t.left, !t.up, !t.down};
        EXPECT_EQ(static_cast<int>(tile->GetComponents<eng::BoxCollider2D>().size()),
                  scene::MazeTileColliders::Count(walls))
            << t.name;
        engine().Destroy(tile);
        Frames(1);
    }
}

struct DungeonCase {
    int type;
    const char* enter;
    const char* exit;
    const char* preset;
};
void PrintTo(const DungeonCase& c, std::ostream* os) { *os << "type " << c.type; }

class DungeonTypes : public MazeTemplatesTest, public testing::WithParamInterface<DungeonCase> {};

TEST_P(DungeonTypes, TypeBringsItsDoorsMaterialAndReverb) {
    const DungeonCase& c = GetParam();
    SeedGiving({{3, c.type}});
    gen->GenerateMaze(6, 0, false);
    EXPECT_EQ(gen->dungeonType, c.type);
    ASSERT_TRUE(gen->startCell);
    EXPECT_EQ(gen->startCell->name, std::string(c.enter) + "(Clone)");
    EXPECT_EQ(gen->endCell->name, std::string(c.exit) + "(Clone)");
    EXPECT_STREQ(gen->reverb->presetName(), c.preset);
    ASSERT_TRUE(RunToFinish(500));
    const std::shared_ptr<eng::Material> expected[] = {gen->wallsStone, gen->wallsWood, gen->wallsSand};
    EXPECT_EQ(MazeRenderer()->sharedMaterial, expected[c.type]);
    // The door sprites are cut from the same look's picture as the walls.
    auto* door = gen->startCell->GetComponent<eng::SpriteRenderer>();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->sprite->texture, expected[c.type]->texture);
}

INSTANTIATE_TEST_SUITE_P(Looks, DungeonTypes,
                         testing::Values(DungeonCase{0, "enterCellStone", "exitCellStone", "stone corridor"},
                                         DungeonCase{1, "enterCellWood", "exitCellWood", "living room"},
                                         DungeonCase{2, "enterCellSand", "exitCellSand", "dizzy"}));

TEST_F(MazeTemplatesTest, TheThreeLooksAreDifferentPictures) {
    ASSERT_TRUE(gen->wallsStone && gen->wallsWood && gen->wallsSand);
    auto mean = [](const eng::Material& m) {
        double r = 0, g = 0, b = 0;
        const auto& px = m.texture->image().pixels();
        for (const auto& p : px) { r += p.r; g += p.g; b += p.b; }
        return eng::Vec3(float(r / px.size()), float(g / px.size()), float(b / px.size()));
    };
    eng::Vec3 stone = mean(*gen->wallsStone), wood = mean(*gen->wallsWood), sand = mean(*gen->wallsSand);
    // Stone is the bluest, wood the reddest against its blue, sand the brightest.
    EXPECT_GT(stone.z - stone.x, wood.z - wood.x);
    EXPECT_GT(wood.x - wood.z, stone.x - stone.z);
    EXPECT_GT(sand.x + sand.y + sand.z, wood.x + wood.y + wood.z);
    EXPECT_GT(sand.x + sand.y + sand.z, stone.x + stone.y + stone.z);
}

TEST_F(MazeTemplatesTest, FinishMergesTheMazeIntoOneMeshAndTilesKeepOnlyTheirColliders) {
    eng::Random::Seed(17);
    gen->GenerateMaze(10, 0, false);
    ASSERT_TRUE(RunToFinish(1000));
    Frames(1);
    int tiles = 0, expectedTriangles = 0;
    scene().ForEach([&](eng::GameObject& o) {
        const TileSides* sides = SidesOf(o.name);
        if (!sides) return;
        ++tiles;
        const eng::GameObject& tmpl = *maze_test::TileField(*gen, sides->name);
        expectedTriangles += tmpl.GetComponent<eng::MeshFilter>()->sharedMesh->triangleCount();
        EXPECT_EQ(o.GetComponent<eng::MeshFilter>(), nullptr);
        EXPECT_EQ(o.GetComponent<eng::MeshRenderer>(), nullptr);
        EXPECT_EQ(o.layer, layers::kWalls);
        EXPECT_EQ(o.transform().parent(), &gen->mazeParent->transform());
        const scene::CellWalls walls{!sides->right, !sides->left, !sides->up, !sides->down};
        EXPECT_EQ(static_cast<int>(o.GetComponents<eng::BoxCollider2D>().size()),
                  scene::MazeTileColliders::Count(walls))
            << o.name;
    });
    EXPECT_EQ(tiles, 100);
    auto* filter = gen->mazeParent->GetComponent<eng::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(filter->sharedMesh);
    EXPECT_EQ(filter->sharedMesh->triangleCount(), expectedTriangles);
    // Vertex for vertex: each tile's template mesh at the tile's place, in placing order.
    const eng::Mesh& merged = *filter->sharedMesh;
    std::vector<eng::GameObject*> placed;
    scene().ForEach([&](eng::GameObject& o) {
        if (SidesOf(o.name)) placed.push_back(&o);
    });
    size_t at = 0, tri = 0;
    for (eng::GameObject* o : placed) {
        const eng::GameObject& tmpl = *maze_test::TileField(*gen, SidesOf(o->name)->name);
        const eng::Mesh& m = *tmpl.GetComponent<eng::MeshFilter>()->sharedMesh;
        const eng::Vec3 place = o->transform().position();
        ASSERT_LE(at + m.vertices.size(), merged.vertices.size());
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            ASSERT_EQ(merged.vertices[at + i], m.vertices[i] + place) << o->name << " vertex " << i;
            ASSERT_EQ(merged.uv[at + i], m.uv[i]) << o->name << " vertex " << i;
        }
        for (size_t i = 0; i < m.triangles.size(); ++i)
            ASSERT_EQ(merged.triangles[tri + i], static_cast<int>(at) + m.triangles[i]) << o->name;
        at += m.vertices.size();
        tri += m.triangles.size();
    }
    EXPECT_EQ(at, merged.vertices.size());
    std::string error;
    EXPECT_TRUE(filter->sharedMesh->Validate(error)) << error;
    eng::Bounds2D b = filter->sharedMesh->bounds();
    EXPECT_FLOAT_EQ(b.min.x, -5);
    EXPECT_FLOAT_EQ(b.max.y, 5);
    // Only the maze's own renderer draws mesh; the door pieces stay sprites.
    EXPECT_EQ(scene().FindObjectsOfType<eng::MeshRenderer>().size(), 1u);
    EXPECT_NE(gen->startCell->GetComponent<eng::SpriteRenderer>(), nullptr);
}

TEST_F(MazeTemplatesTest, LoadingDisplayShowsWhileCarvingAndGoesAtTheFinish) {
    eng::Random::Seed(8);
    gen->GenerateMaze(6, 0, false);
    Frames(3);
    EXPECT_TRUE(gen->back->isActiveAndEnabled());
    EXPECT_TRUE(gen->backEffect->isPlaying());
    EXPECT_TRUE(gen->title->activeInHierarchy());
    EXPECT_TRUE(gen->loadingLine->activeInHierarchy());
    EXPECT_GT(gen->loadingLine->transform().localScale().x, 0);
    ASSERT_TRUE(RunToFinish(500));
    EXPECT_FALSE(gen->back->enabled());
    EXPECT_FALSE(gen->backEffect->isPlaying());
    EXPECT_EQ(gen->backEffect->particleCount(), 0);
    EXPECT_FALSE(gen->title->activeSelf());
    EXPECT_FALSE(gen->loadingLine->activeInHierarchy());
    EXPECT_FLOAT_EQ(gen->loadingLine->transform().localScale().x, 1);
}

TEST_F(MazeTemplatesTest, TorchesFlickerAndBurnBesideTheDoors) {
    eng::Random::Seed(5);
    gen->GenerateMaze(8, 0, false);
    ASSERT_TRUE(RunToFinish(1000));
    auto torches = scene().FindAll("torchTemplate(Clone)");
    ASSERT_EQ(torches.size(), 2u);
    for (auto* torch : torches) {
        auto* light = torch->GetComponent<eng::Light2D>();
        ASSERT_NE(light, nullptr);
        EXPECT_GT(light->flicker, 0);
        EXPECT_NE(light->SampleAt(1.0f).intensity, light->SampleAt(1.37f).intensity);
        auto* flame = torch->GetComponentInChildren<eng::ParticleSystem>();
        ASSERT_NE(flame, nullptr);
        EXPECT_EQ(torch->tag, "MazePart");
        EXPECT_EQ(torch->transform().parent(), nullptr);
    }
    Frames(30);
    EXPECT_GT(torches[0]->GetComponentInChildren<eng::ParticleSystem>()->particleCount(), 0);
}

}  // namespace
