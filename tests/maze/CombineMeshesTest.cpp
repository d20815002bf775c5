// The mesh merge: order, transforms, what the parts lose and what they keep.
#include <gtest/gtest.h>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "maze/CombineMeshes.h"
#include "support/TestEngine.h"

namespace {

class CombineMeshesTest : public testing_support::EngineTest {
protected:
    // A one-triangle mesh whose first vertex carries `marker` in its z, so the merged
    // order can be read back.
    static std::shared_ptr<eng::Mesh> Triangle(float marker) {
        auto m = std::make_shared<eng::Mesh>();
        m->vertices = {{0, 0, marker}, {1, 0, 0}, {0, 1, 0}};
        m->uv = {{0, 0}, {1, 0}, {0, 1}};
        m->triangles = {0, 1, 2};
        return m;
    }
    eng::GameObject* Part(const std::string& name, eng::Transform* parent, float marker) {
        eng::GameObject* o = scene().CreateObject(name, parent);
        o->AddComponent<eng::MeshFilter>()->sharedMesh = Triangle(marker);
        o->AddComponent<eng::MeshRenderer>();
        return o;
    }
};

TEST_F(CombineMeshesTest, MergesEveryPartInHierarchyOrderWithItsWorldTransform) {
    eng::GameObject* root = Part("Maze", nullptr, 1);
    root->AddComponent<CombineMeshes>();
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
    eng::GameObject* hidden = Part("hidden", &root->transform(), 5);
    hidden->SetActive(false);
    engine().StartScene();

    root->GetComponent<CombineMeshes>()->CombineInOneMesh();
    Frames(1);

    const eng::Mesh& m = *root->GetComponent<eng::MeshFilter>()->sharedMesh;
    ASSERT_EQ(m.vertexCount(), 12);
    ASSERT_EQ(m.triangleCount(), 4);
    // Own mesh first, then the descendants depth first.
    EXPECT_FLOAT_EQ(m.vertices[0].z, 1);
    EXPECT_FLOAT_EQ(m.vertices[3].z, 2);
    EXPECT_FLOAT_EQ(m.vertices[6].z, 3);
    EXPECT_FLOAT_EQ(m.vertices[9].z, 4);
    // a at x 5; a1 turned a quarter round at (5, 2); b doubled.
    EXPECT_FLOAT_EQ(m.vertices[4].x, 6);
    EXPECT_NEAR(m.vertices[7].x, 5, 1e-5);
    EXPECT_NEAR(m.vertices[7].y, 3, 1e-5);
    EXPECT_FLOAT_EQ(m.vertices[10].x, 2);
    EXPECT_EQ(m.triangles[9], 9);
    EXPECT_EQ(m.uv.size(), 12u);

    EXPECT_EQ(root->GetComponent<eng::MeshRenderer>(), ownRenderer);
    for (eng::GameObject* part : {a, a1, b}) {
        EXPECT_EQ(part->GetComponent<eng::MeshFilter>(), nullptr) << part->name;
        EXPECT_EQ(part->GetComponent<eng::MeshRenderer>(), nullptr) << part->name;
        EXPECT_EQ(part->transform().parent() != nullptr, true);
    }
    EXPECT_NE(b->GetComponent<eng::SpriteRenderer>(), nullptr);
    // An inactive part is left as it was.
    EXPECT_NE(hidden->GetComponent<eng::MeshFilter>(), nullptr);
}

TEST_F(CombineMeshesTest, GivesTheObjectANewMeshAndNeverTouchesTheOldOne) {
    eng::GameObject* root = Part("Maze", nullptr, 1);
    root->AddComponent<CombineMeshes>();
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
    EXPECT_NE(a->GetComponent<eng::MeshFilter>(), nullptr);
    EXPECT_TRUE(eng::Log::Contains("has no mesh filter"));
}

}  // namespace
