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
#include "engine/physics/PhysicsSystem2D.h"
#include "maze/CombineMeshes.h"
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

// Builds the real maze templates into a scene, runs the generator one frame at a time until it
// logs that the level is ready, and compares what stands in the scene with the templates it came
// from. SetUp fills the generator's fields before the scene starts; tests of a whole level then
// seed the random source, call GenerateMaze and step with RunToFinish. Merged chunks, wall
// materials and the hidden loading display are checked only after that call returns true. The
// tests reach the level through gen, by its mazeParent and template fields, and through object
// names and the MazePart tag.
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
        // The search starts after the lines already logged; a second level in the same test would
        // otherwise match the first one's finish and return after one frame.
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
        // CellWalls is the reverse of the sides: a closed side has a wall. A tile open only to the
        // left gives {true, false, true, true}, in the order right, left, up, down.
        const scene::CellWalls walls{!t.right, !t.left, !t.up, !t.down};
        EXPECT_EQ(static_cast<int>(tile->GetComponents<eng::BoxCollider2D>().size()),
                  scene::MazeTileColliders::Count(walls))
            << t.name;
        engine().Destroy(tile);
        Frames(1);
    }
}

// One look of the dungeon. The type is both the number the generator must draw and the index into
// the expected materials, so it has to stay within 0 to 2. The door names are those of the
// templates, without the (Clone) ending that a placed copy gets.
struct DungeonCase {
    int type;
    const char* enter;
    const char* exit;
    const char* preset;
};
// GoogleTest finds this overload through the type's namespace and uses it to print the parameter,
// which would otherwise show as raw bytes.
void PrintTo(const DungeonCase& c, std::ostream* os) { *os << "type " << c.type; }

class DungeonTypes : public MazeTemplatesTest, public testing::WithParamInterface<DungeonCase> {};

TEST_P(DungeonTypes, TypeBringsItsDoorsMaterialAndReverb) {
    const DungeonCase& c = GetParam();
    // GenerateMaze picks the type by chance, so the seed has to be set before it; the first
    // expectation confirms that the pick came out as c.type.
    SeedGiving({{3, c.type}});
    gen->GenerateMaze(6, 0, false);
    EXPECT_EQ(gen->dungeonType, c.type);
    // Doors and reverb are in place by the time GenerateMaze returns, before a frame has run; the
    // wall material is read only after the finish.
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

TEST_F(MazeTemplatesTest, FinishMergesTheMazeIntoChunksAndTilesKeepOnlyTheirColliders) {
    // 24 cells a side: three chunks across and up, the last row and column of them short.
    constexpr int kSize = 24, kChunk = 10, kAcross = 3;
    eng::Random::Seed(17);
    gen->GenerateMaze(kSize, 0, false);
    ASSERT_TRUE(RunToFinish(3000));
    Frames(1);
    std::vector<eng::GameObject*> placed;
    // The visiting order matters: the vertex check below takes the order of placed as the order in
    // which tiles went into their chunks.
    scene().ForEach([&](eng::GameObject& o) {
        const TileSides* sides = SidesOf(o.name);
        if (!sides) return;
        placed.push_back(&o);
        EXPECT_EQ(o.GetComponent<eng::MeshFilter>(), nullptr);
        EXPECT_EQ(o.GetComponent<eng::MeshRenderer>(), nullptr);
        EXPECT_EQ(o.layer, layers::kWalls);
        EXPECT_EQ(o.transform().parent(), &gen->mazeParent->transform());
        const scene::CellWalls walls{!sides->right, !sides->left, !sides->up, !sides->down};
        EXPECT_EQ(static_cast<int>(o.GetComponents<eng::BoxCollider2D>().size()),
                  scene::MazeTileColliders::Count(walls))
            << o.name;
    });
    ASSERT_EQ(placed.size(), static_cast<size_t>(kSize * kSize));
    // The chunks hang below the maze parent, bottom row first, and draw as it would.
    const eng::MeshRenderer* look = MazeRenderer();
    std::vector<const eng::Mesh*> chunks;
    // Chunks are collected in child order, and the index k computed below relies on it: row by row
    // from the bottom, three to a row.
    for (eng::Transform* child : gen->mazeParent->transform().children()) {
        if (child->gameObject().name != CombineMeshes::kChunkName) continue;
        const eng::GameObject& chunk = child->gameObject();
        EXPECT_EQ(chunk.tag, "MazePart");
        EXPECT_EQ(chunk.transform().localPosition(), eng::Vec3{});
        auto* filter = chunk.GetComponent<eng::MeshFilter>();
        auto* renderer = chunk.GetComponent<eng::MeshRenderer>();
        ASSERT_TRUE(filter && filter->sharedMesh && renderer);
        EXPECT_EQ(renderer->sharedMaterial, look->sharedMaterial);
        EXPECT_EQ(renderer->sortingOrder, look->sortingOrder);
        std::string error;
        EXPECT_TRUE(filter->sharedMesh->Validate(error)) << error;
        chunks.push_back(filter->sharedMesh.get());
    }
    ASSERT_EQ(chunks.size(), static_cast<size_t>(kAcross * kAcross));
    // Vertex for vertex: each tile's template mesh at the tile's place, in its chunk, in
    // placing order within the chunk; nothing else in any chunk.
    const float shift = kSize * 0.5f - 0.5f;
    // For each chunk, the number of vertices and of triangle indices already matched, which is
    // where the next tile's share must begin.
    std::vector<size_t> at(chunks.size(), 0), tri(chunks.size(), 0);
    for (eng::GameObject* o : placed) {
        const eng::GameObject& tmpl = *maze_test::TileField(*gen, SidesOf(o->name)->name);
        const eng::Mesh& m = *tmpl.GetComponent<eng::MeshFilter>()->sharedMesh;
        const eng::Vec3 place = o->transform().position();
        // Adding the shift of 11.5 turns a position back into a grid cell. A tile at (3.5, 9.5) is
        // cell (15, 21), in chunk column 1 and row 2, so k is 2 * 3 + 1 = 7.
        const int cx = static_cast<int>(place.x + shift), cy = static_cast<int>(place.y + shift);
        const size_t k = static_cast<size_t>((cy / kChunk) * kAcross + cx / kChunk);
        const eng::Mesh& merged = *chunks[k];
        ASSERT_LE(at[k] + m.vertices.size(), merged.vertices.size()) << o->name;
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            ASSERT_EQ(merged.vertices[at[k] + i], m.vertices[i] + place) << o->name << " vertex " << i;
            ASSERT_EQ(merged.uv[at[k] + i], m.uv[i]) << o->name << " vertex " << i;
        }
        ASSERT_LE(tri[k] + m.triangles.size(), merged.triangles.size()) << o->name;
        // A tile's triangle indices count from its own first vertex, so in the chunk each is
        // raised by the number of vertices before it: after 8 vertices, index 2 becomes 10. This
        // is why at[k] may move on only after this loop.
        for (size_t i = 0; i < m.triangles.size(); ++i)
            ASSERT_EQ(merged.triangles[tri[k] + i], static_cast<int>(at[k]) + m.triangles[i]) << o->name;
        at[k] += m.vertices.size();
        tri[k] += m.triangles.size();
    }
    eng::Bounds2D all;
    for (size_t k = 0; k < chunks.size(); ++k) {
        // Equal totals rule out leftovers, since the loop above checked only the part of each
        // chunk that the tiles account for.
        EXPECT_EQ(at[k], chunks[k]->vertices.size()) << "chunk " << k;
        EXPECT_EQ(tri[k], chunks[k]->triangles.size()) << "chunk " << k;
        eng::Bounds2D b = chunks[k]->bounds();
        all.Encapsulate(b.min);
        all.Encapsulate(b.max);
    }
    // The outermost centres lie 11.5 from the middle and a tile reaches half a unit further, so
    // the edges are at -12 and 12.
    EXPECT_FLOAT_EQ(all.min.x, -kSize * 0.5f);
    EXPECT_FLOAT_EQ(all.max.y, kSize * 0.5f);
    // The parent's own renderer has nothing to draw twice; the door pieces stay sprites.
    auto* own = gen->mazeParent->GetComponent<eng::MeshFilter>();
    EXPECT_TRUE(!own->sharedMesh || own->sharedMesh->triangles.empty());
    for (eng::MeshRenderer* r : scene().FindObjectsOfType<eng::MeshRenderer>())
        EXPECT_TRUE(r == look || r->gameObject().name == CombineMeshes::kChunkName) << r->gameObject().name;
    EXPECT_NE(gen->startCell->GetComponent<eng::SpriteRenderer>(), nullptr);
}

TEST_F(MazeTemplatesTest, ClearingALevelLeavesNoPartBehindAndTheNextBuildsAsTheFirst) {
    auto* physics = engine().AddSystem<eng::PhysicsSystem2D>();
    // What a level leaves to compare: its parts in hierarchy order with their places,
    // the merged geometry and the colliders the physics took in.
    struct Level {
        std::vector<std::pair<std::string, eng::Vec3>> parts;
        std::vector<eng::Vec3> vertices;
        std::vector<eng::Vec2> uv;
        std::vector<int> triangles;
        int colliders = 0;
    };
    auto build = [&] {
        eng::Random::Seed(31);
        gen->GenerateMaze(16, 0, false);
        EXPECT_TRUE(RunToFinish(2000));
        Frames(2);
        Level l;
        for (eng::GameObject* o : scene().FindGameObjectsWithTag("MazePart")) {
            l.parts.emplace_back(o->name, o->transform().position());
            if (auto* f = o->GetComponent<eng::MeshFilter>()) {
                const eng::Mesh& m = *f->sharedMesh;
                l.vertices.insert(l.vertices.end(), m.vertices.begin(), m.vertices.end());
                l.uv.insert(l.uv.end(), m.uv.begin(), m.uv.end());
                l.triangles.insert(l.triangles.end(), m.triangles.begin(), m.triangles.end());
            }
        }
        l.colliders = physics->colliderCount();
        return l;
    };
    // As the flow controller clears a level: the merged mesh and every level part go.
    auto clear = [&] {
        // The parent outlives the level and is not destroyed with the parts, so a mesh on it has
        // to be dropped by hand.
        if (auto* f = gen->mazeParent->GetComponent<eng::MeshFilter>()) f->sharedMesh.reset();
        for (eng::GameObject* o : scene().FindGameObjectsWithTag("MazePart")) scene().Destroy(o);
        Frames(2);
        EXPECT_TRUE(scene().FindGameObjectsWithTag("MazePart").empty());
        EXPECT_TRUE(gen->mazeParent->transform().children().empty());
        EXPECT_EQ(physics->colliderCount(), 0);
        EXPECT_TRUE(scene().FindObjectsOfType<eng::Collider2D>(true).empty());
        // The tile templates hold meshes too, so the loop passes only if this search does not
        // return them.
        for (eng::MeshFilter* f : scene().FindObjectsOfType<eng::MeshFilter>(true)) EXPECT_FALSE(f->sharedMesh);
        return scene().objectCount();
    };
    const Level first = build();
    // Without these two checks, two empty levels would compare equal and pass.
    EXPECT_GT(first.colliders, 0);
    EXPECT_FALSE(first.vertices.empty());
    // The baseline is taken after the first clear, not before the first build, so objects that are
    // made once and kept do not count as left behind.
    const size_t objectsAfterFirst = clear();
    const Level second = build();
    EXPECT_EQ(clear(), objectsAfterFirst) << "a level left objects behind";
    EXPECT_EQ(second.parts, first.parts);
    EXPECT_EQ(second.vertices, first.vertices);
    EXPECT_EQ(second.uv, first.uv);
    EXPECT_EQ(second.triangles, first.triangles);
    EXPECT_EQ(second.colliders, first.colliders);
}

TEST_F(MazeTemplatesTest, LoadingDisplayShowsWhileCarvingAndGoesAtTheFinish) {
    eng::Random::Seed(8);
    gen->GenerateMaze(6, 0, false);
    // Three frames are too few to finish a 6 by 6 maze, so the display is read in mid-carving.
    Frames(3);
    EXPECT_TRUE(gen->back->isActiveAndEnabled());
    EXPECT_TRUE(gen->backEffect->isPlaying());
    EXPECT_TRUE(gen->title->activeInHierarchy());
    EXPECT_TRUE(gen->loadingLine->activeInHierarchy());
    EXPECT_GT(gen->loadingLine->transform().localScale().x, 0);
    ASSERT_TRUE(RunToFinish(500));
    EXPECT_FALSE(gen->back->enabled());
    EXPECT_FALSE(gen->backEffect->isPlaying());
    // Stopping alone could leave live particles to fade out; a count of 0 demands that they are
    // gone as well.
    EXPECT_EQ(gen->backEffect->particleCount(), 0);
    EXPECT_FALSE(gen->title->activeSelf());
    EXPECT_FALSE(gen->loadingLine->activeInHierarchy());
    // During carving the x scale only had to be above 0; at the finish it must be the full 1,
    // although the line is already hidden.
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
        // The intensity depends on the time passed in, so two moments must give two values; equal
        // ones would mean a steady light.
        EXPECT_NE(light->SampleAt(1.0f).intensity, light->SampleAt(1.37f).intensity);
        auto* flame = torch->GetComponentInChildren<eng::ParticleSystem>();
        ASSERT_NE(flame, nullptr);
        EXPECT_EQ(torch->tag, "MazePart");
        // Torches have no parent, so clearing a level reaches them through the MazePart tag and
        // not through the maze parent.
        EXPECT_EQ(torch->transform().parent(), nullptr);
    }
    // The flames need some frames to emit before a particle can be counted.
    Frames(30);
    EXPECT_GT(torches[0]->GetComponentInChildren<eng::ParticleSystem>()->particleCount(), 0);
}

}  // namespace
