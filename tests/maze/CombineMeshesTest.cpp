// The mesh merge: order, transforms, what the parts lose and what they keep.
#include <gtest/gtest.h>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "maze/CombineMeshes.h"
#include "support/TestEngine.h"

namespace {

// Tests both ways of merging meshes: CombineInOneMesh, which gathers the parts below an object,
// and CombineInChunks, which takes an explicit list of cell parts. The meshes are single
// triangles, so part k of a merged mesh starts at vertex 3k and its z tells which part it was.
// Each test builds its objects first, starts the scene, then calls the merge and reads the
// resulting mesh filters back.
class CombineMeshesTest : public testing_support::EngineTest {
protected:
    // A one-triangle mesh whose first vertex carries `marker` in its z, so the merged
    // order can be read back.
    static std::shared_ptr<eng::Mesh> Triangle(float marker) {
        auto m = std::make_shared<eng::Mesh>();
        // The moves, turns about z and scales used on parts leave z alone, so the marker survives
        // the merge. The chunk tests pass 0 here and mark a part through the z of its offset or
        // matrix instead.
        m->vertices = {{0, 0, marker}, {1, 0, 0}, {0, 1, 0}};
        m->uv = {{0, 0}, {1, 0}, {0, 1}};
        m->triangles = {0, 1, 2};
        return m;
    }
    eng::GameObject* Part(const std::string& name, eng::Transform* parent, float marker) {
        eng::GameObject* o = scene().CreateObject(name, parent);
        // Each part gets a mesh of its own, so a change to one part's mesh could not show up in
        // another.
        o->AddComponent<eng::MeshFilter>()->sharedMesh = Triangle(marker);
        o->AddComponent<eng::MeshRenderer>();
        return o;
    }
};

TEST_F(CombineMeshesTest, MergesEveryPartInHierarchyOrderWithItsWorldTransform) {
    eng::GameObject* root = Part("Maze", nullptr, 1);
    root->AddComponent<CombineMeshes>();
    // Kept to show that the merge leaves the root's own renderer in place rather than removing it
    // and adding another.
    eng::MeshRenderer* ownRenderer = root->GetComponent<eng::MeshRenderer>();
    eng::GameObject* a = Part("a", &root->transform(), 2);
    a->transform().SetLocalPosition({5, 0, 0});
    eng::GameObject* a1 = Part("a1", &a->transform(), 3);
    a1->transform().SetLocalPosition({0, 2, 0});
    a1->transform().SetLocalEulerAngles({0, 0, 90});
    eng::GameObject* b = Part("b", &root->transform(), 4);
    b->transform().SetLocalScale({2, 2, 1});
    // A sprite on a part is not a mesh renderer: it stays.
    b->AddComponent<eng::SpriteRenderer>();
    // Were this part merged too, the vertex count below would be 15 instead of 12.
    eng::GameObject* hidden = Part("hidden", &root->transform(), 5);
    hidden->SetActive(false);
    engine().StartScene();

    root->GetComponent<CombineMeshes>()->CombineInOneMesh();
    // A frame passes before the components are looked up, so the checks hold even if a removal
    // takes effect only during that frame.
    Frames(1);

    const eng::Mesh& m = *root->GetComponent<eng::MeshFilter>()->sharedMesh;
    // Four parts of three vertices; the fixed indices below rely on this count, so a mismatch
    // stops the test here.
    ASSERT_EQ(m.vertexCount(), 12);
    ASSERT_EQ(m.triangleCount(), 4);
    // Own mesh first, then the descendants depth first.
    EXPECT_FLOAT_EQ(m.vertices[0].z, 1);
    EXPECT_FLOAT_EQ(m.vertices[3].z, 2);
    EXPECT_FLOAT_EQ(m.vertices[6].z, 3);
    EXPECT_FLOAT_EQ(m.vertices[9].z, 4);
    // a at x 5; a1 turned a quarter round at (5, 2); b doubled.
    EXPECT_FLOAT_EQ(m.vertices[4].x, 6);
    // Vertex 7 is the second vertex of a1: local (1, 0) turned a quarter is (0, 1), and a1 stands
    // at (5, 2), which gives (5, 3). The turn goes through sines and cosines, hence the tolerance.
    EXPECT_NEAR(m.vertices[7].x, 5, 1e-5);
    EXPECT_NEAR(m.vertices[7].y, 3, 1e-5);
    EXPECT_FLOAT_EQ(m.vertices[10].x, 2);
    // The fourth triangle's first index was 0 in its own mesh and is raised by the nine vertices
    // merged before it.
    EXPECT_EQ(m.triangles[9], 9);
    EXPECT_EQ(m.uv.size(), 12u);

    EXPECT_EQ(root->GetComponent<eng::MeshRenderer>(), ownRenderer);
    for (eng::GameObject* part : {a, a1, b}) {
        EXPECT_EQ(part->GetComponent<eng::MeshFilter>(), nullptr) << part->name;
        EXPECT_EQ(part->GetComponent<eng::MeshRenderer>(), nullptr) << part->name;
        // The parts lose their mesh components but stay in the hierarchy as objects.
        EXPECT_EQ(part->transform().parent() != nullptr, true);
    }
    EXPECT_NE(b->GetComponent<eng::SpriteRenderer>(), nullptr);
    // An inactive part is left as it was.
    EXPECT_NE(hidden->GetComponent<eng::MeshFilter>(), nullptr);
}

TEST_F(CombineMeshesTest, GivesTheObjectANewMeshAndNeverTouchesTheOldOne) {
    eng::GameObject* root = Part("Maze", nullptr, 1);
    root->AddComponent<CombineMeshes>();
    // Holding the old mesh keeps it alive, so a new mesh cannot land at its address and make the
    // comparison below misleading.
    std::shared_ptr<eng::Mesh> old = root->GetComponent<eng::MeshFilter>()->sharedMesh;
    Part("a", &root->transform(), 2);
    engine().StartScene();
    root->GetComponent<CombineMeshes>()->CombineInOneMesh();
    EXPECT_NE(root->GetComponent<eng::MeshFilter>()->sharedMesh, old);
    EXPECT_EQ(old->vertexCount(), 3);
    EXPECT_EQ(root->GetComponent<eng::MeshFilter>()->sharedMesh->vertexCount(), 6);
}

TEST_F(CombineMeshesTest, AnObjectWithoutAFilterMergesNothingAndSaysSo) {
    eng::GameObject* root = scene().CreateObject("Maze");
    root->AddComponent<CombineMeshes>();
    eng::GameObject* a = Part("a", &root->transform(), 2);
    engine().StartScene();
    root->GetComponent<CombineMeshes>()->CombineInOneMesh();
    Frames(1);
    // The part keeps its filter, so a merge that has nowhere to put its result does not strip the
    // parts either.
    EXPECT_NE(a->GetComponent<eng::MeshFilter>(), nullptr);
    EXPECT_TRUE(eng::Log::Contains("has no mesh filter"));
}

// Chunks: which cells share a mesh, the order inside one, and the colour lists.
TEST_F(CombineMeshesTest, ChunksGroupCellsBySquareInGivenOrderAndKeepColoursOnlyWhereTinted) {
    eng::GameObject* root = scene().CreateObject("Maze");
    root->AddComponent<eng::MeshFilter>();
    root->AddComponent<eng::MeshRenderer>()->sortingOrder = 4;
    auto* merge = root->AddComponent<CombineMeshes>();
    engine().StartScene();
    auto white = Triangle(0);
    white->colors.assign(3, eng::Color::White());
    auto tinted = Triangle(0);
    tinted->colors.assign(3, eng::Color{1, 0, 0, 1});
    auto broken = Triangle(0);
    // Index 7 points past the mesh's three vertices, which makes the merge leave this part out and
    // log it.
    broken->triangles = {0, 1, 7};
    struct Case {
        // A bare pointer: the shared pointers above own the meshes and must outlive the merge.
        const eng::Mesh* mesh;
        int x, y;
        float z;  // the marker read back
    };
    // Chunks of 2 x 2 cells over a 3 x 3 grid: (0, 0) holds four cells, (1, 1) one.
    const Case cases[] = {
        {white.get(), 1, 1, 1}, {white.get(), 0, 0, 2}, {tinted.get(), 2, 2, 3},
        {white.get(), 2, 0, 4}, {broken.get(), 0, 1, 5}, {white.get(), 0, 1, 6},
    };
    // The list follows the cases rather than cell order, so cell (1, 1) comes before cell (0, 0)
    // and the markers can show that the given order is kept.
    std::vector<CombineMeshes::CellPart> parts;
    for (const Case& c : cases) {
        CombineMeshes::CellPart p;
        p.mesh = c.mesh;
        p.cellX = c.x;
        p.cellY = c.y;
        p.offset = {static_cast<float>(c.x), static_cast<float>(c.y), c.z};
        parts.push_back(p);
    }
    // One part needs its matrix: turned a quarter about z.
    parts[3].translateOnly = false;
    // Same place as the part's offset, so its marker stays 4. The second vertex (1, 0) turns to
    // (0, 1) and lands at (2, 1), as checked below.
    parts[3].transform = eng::Mat4::TRS({2, 0, 4}, eng::Quat::Euler({0, 0, 90}), eng::Vec3::One());
    // With chunks of two cells, cell (2, 0) falls in chunk (1, 0) and cell (2, 2) in chunk (1, 1).
    merge->CombineInChunks(parts, 2);
    std::vector<const eng::GameObject*> chunks;
    for (eng::Transform* t : root->transform().children()) chunks.push_back(&t->gameObject());
    // Bottom row first: (0, 0), (1, 0), then (1, 1); the empty square (0, 1) makes none.
    ASSERT_EQ(chunks.size(), 3u);
    auto mesh = [&](size_t i) { return chunks[i]->GetComponent<eng::MeshFilter>()->sharedMesh; };
    auto markers = [&](size_t i) {
        std::vector<float> z;
        const auto& v = mesh(i)->vertices;
        // Steps by three because each part gave three vertices, so this reads one marker per part.
        for (size_t k = 0; k < v.size(); k += 3) z.push_back(v[k].z);
        return z;
    };
    EXPECT_EQ(markers(0), (std::vector<float>{1, 2, 6})) << "placing order within the chunk, the broken part left out";
    EXPECT_EQ(markers(1), (std::vector<float>{4}));
    EXPECT_EQ(markers(2), (std::vector<float>{3}));
    EXPECT_TRUE(eng::Log::Contains("mesh merge leaves out a part"));
    // The indices run on without a gap, so the left-out part added neither vertices nor an offset
    // for the parts after it.
    EXPECT_EQ(mesh(0)->triangles, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(mesh(0)->vertices[4], (eng::Vec3{1, 0, 2})) << "moved by its offset";
    const eng::Vec3 turned = mesh(1)->vertices[1];
    EXPECT_NEAR(turned.x, 2, 1e-5f);
    EXPECT_NEAR(turned.y, 1, 1e-5f);
    EXPECT_EQ(mesh(1)->uv, white->uv);
    EXPECT_TRUE(mesh(0)->colors.empty()) << "white everywhere draws as no colours";
    EXPECT_EQ(mesh(2)->colors, tinted->colors);
    for (const eng::GameObject* c : chunks) {
        EXPECT_EQ(c->name, CombineMeshes::kChunkName);
        EXPECT_EQ(c->tag, "MazePart");
        // The order comes from the root's renderer, set to 4 before the merge.
        EXPECT_EQ(c->GetComponent<eng::MeshRenderer>()->sortingOrder, 4);
    }
}

TEST_F(CombineMeshesTest, AChunkMixingTintedAndPlainPartsGivesThePlainOnesWhite) {
    eng::GameObject* root = scene().CreateObject("Maze");
    auto* merge = root->AddComponent<CombineMeshes>();
    engine().StartScene();
    auto plain = Triangle(0);
    auto tinted = Triangle(0);
    tinted->colors.assign(3, eng::Color{0, 0, 1, 0.5f});
    CombineMeshes::CellPart a, b;
    a.mesh = plain.get();
    b.mesh = tinted.get();
    b.cellX = 1;
    // Chunks of ten cells put both parts in one mesh, so its colour list must cover the plain
    // part's three vertices as well as the tinted ones.
    merge->CombineInChunks({a, b}, 10);
    ASSERT_EQ(root->transform().childCount(), 1);
    const eng::Mesh& m = *root->transform().GetChild(0)->gameObject().GetComponent<eng::MeshFilter>()->sharedMesh;
    ASSERT_EQ(m.colors.size(), 6u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m.colors[i], eng::Color::White());
    for (int i = 3; i < 6; ++i) EXPECT_EQ(m.colors[i], tinted->colors[0]);
}

}  // namespace
