// Mesh data: quads, checks and merging many meshes into one.
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

using namespace eng;

namespace {
// The corners go in anticlockwise from the bottom left, so vertices 0 to 3 are bottom left, bottom
// right, top right and top left. Tests below index vertices and uv by this order.
Mesh UnitQuad(Color c = Color::White()) {
    Mesh m;
    m.AddQuad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0}, {1, 1}, c);
    return m;
}
}  // namespace

TEST(Mesh, QuadHasFourCornersTwoTrianglesAndItsTextureRectangle) {
    Mesh m = UnitQuad();
    EXPECT_EQ(m.vertexCount(), 4);
    EXPECT_EQ(m.triangleCount(), 2);
    // AddQuad gets just two opposite texture corners. Vertex 1 takes u from the second and v from
    // the first, giving (1, 0); vertex 3 takes the reverse.
    EXPECT_EQ(m.uv[1], (Vec2{1, 0}));
    EXPECT_EQ(m.uv[3], (Vec2{0, 1}));
    std::string error;
    EXPECT_TRUE(m.Validate(error)) << error;
    Bounds2D b = m.bounds();
    EXPECT_EQ(b.min, (Vec2{-0.5f, -0.5f}));
    EXPECT_EQ(b.max, (Vec2{0.5f, 0.5f}));
}

TEST(Mesh, ValidateNamesWhatIsWrong) {
    struct Case {
        const char* what;
        void (*damage)(Mesh&);
    };
    // Each case breaks one rule of a good quad: 5 indices left of 6, an index past the four
    // vertices, one below zero, 3 uv for 4 vertices, 5 colours for 4 vertices. The text in front
    // is a fragment the error has to contain.
    const Case cases[] = {
        {"multiple of 3", [](Mesh& m) { m.triangles.pop_back(); }},
        {"outside", [](Mesh& m) { m.triangles[0] = 9; }},
        {"outside", [](Mesh& m) { m.triangles[0] = -1; }},
        {"texture coordinates", [](Mesh& m) { m.uv.pop_back(); }},
        {"colours", [](Mesh& m) { m.colors.push_back(Color::White()); }},
    };
    for (const Case& c : cases) {
        // A fresh quad for each case, so that one fault can't hide behind the one before it.
        Mesh m = UnitQuad();
        c.damage(m);
        std::string error;
        EXPECT_FALSE(m.Validate(error)) << c.what;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
    }
}

TEST(Mesh, CombineMovesEachPartAndOffsetsItsIndices) {
    Mesh a = UnitQuad({1, 0, 0, 1});
    Mesh b;  // no uv, no colours: filled in
    b.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    b.triangles = {0, 1, 2};
    Mesh merged;
    // The parts are laid out in list order: a fills vertices 0 to 3 and indices 0 to 5, b vertices
    // 4 to 6 and indices 6 to 8. b's indices 0, 1, 2 therefore become 4, 5, 6.
    merged.CombineMeshes({{&a, Mat4::TRS({2, 3, 0}, Quat::Identity(), Vec3::One())},
                          {&b, Mat4::TRS({-1, 0, 0}, Quat::Euler({0, 0, 90}), {2, 2, 1})}});
    ASSERT_EQ(merged.vertexCount(), 7);
    ASSERT_EQ(merged.triangles.size(), 9u);
    std::string error;
    EXPECT_TRUE(merged.Validate(error)) << error;
    // a's corner (-0.5, -0.5) moved by (2, 3).
    EXPECT_EQ(merged.vertices[0], (Vec3{1.5f, 2.5f, 0}));
    // b's (1, 0) scaled by 2 and turned a quarter anticlockwise lands at (0, 2), then moved.
    EXPECT_NEAR(merged.vertices[5].x, -1.0f, 1e-5f);
    EXPECT_NEAR(merged.vertices[5].y, 2.0f, 1e-5f);
    EXPECT_EQ((std::vector<int>(merged.triangles.begin() + 6, merged.triangles.end())), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(merged.colors[0], (Color{1, 0, 0, 1}));
    EXPECT_EQ(merged.colors[4], Color::White());
    EXPECT_EQ(merged.uv[4], (Vec2{0, 0}));
}

TEST(Mesh, CombineOfManyTilesIsOneMeshAndSkipsBrokenParts) {
    Mesh tile = UnitQuad();
    Mesh broken = UnitQuad();
    // Index 40 in a mesh of four vertices makes the whole part invalid. It and the null part
    // further down must be left out without spoiling the 3600 good tiles.
    broken.triangles[2] = 40;
    std::vector<CombineInstance> parts;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            parts.push_back({&tile, Mat4::TRS({static_cast<float>(x), static_cast<float>(y), 0}, {}, Vec3::One())});
    parts.push_back({&broken, Mat4{}});
    parts.push_back({nullptr, Mat4{}});
    Mesh merged;
    merged.CombineMeshes(parts);
    EXPECT_EQ(merged.vertexCount(), 3600 * 4);
    EXPECT_EQ(merged.triangleCount(), 3600 * 2);
    Bounds2D b = merged.bounds();
    EXPECT_EQ(b.min, (Vec2{-0.5f, -0.5f}));
    // The last tile is centred on (59, 59) and reaches half a unit further.
    EXPECT_EQ(b.max, (Vec2{59.5f, 59.5f}));
}

TEST(Mesh, CombineIntoOneOfItsOwnParts) {
    Mesh m = UnitQuad();
    // Source and destination are the same mesh, so the parts have to be read before the result
    // replaces them. The second copy's indices start at 4, which turns its last index 3 into 7.
    m.CombineMeshes({{&m, Mat4{}}, {&m, Mat4::TRS({1, 0, 0}, {}, Vec3::One())}});
    EXPECT_EQ(m.vertexCount(), 8);
    EXPECT_EQ(m.triangles.back(), 7);
}

TEST(Mesh, SummaryIsKeptUntilTheListsChange) {
    struct Case {
        const char* change;
        void (*apply)(Mesh&);
        bool validAfter;
        float maxXAfter;
    };
    // Adding or removing elements changes a list's size, and the summary must notice that by
    // itself. Writes in place keep the sizes, so those cases call MarkChanged. The pushed vertex
    // has no uv or colour to go with it, which makes the mesh invalid, yet the bounds still take
    // it in.
    const Case cases[] = {
        {"nothing", [](Mesh&) {}, true, 0.5f},
        {"a quad added", [](Mesh& m) { m.AddQuad({1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {0, 0}, {1, 1}); }, true, 2},
        {"a vertex pushed", [](Mesh& m) { m.vertices.push_back({7, 0, 0}); }, false, 7},
        {"an index written in place", [](Mesh& m) { m.triangles[0] = 9; m.MarkChanged(); }, false, 0.5f},
        {"a vertex moved in place", [](Mesh& m) { m.vertices[1].x = 3; m.MarkChanged(); }, true, 3},
        {"cleared", [](Mesh& m) { m.Clear(); }, true, 0},
        {"merged into itself", [](Mesh& m) {
             m.CombineMeshes({{&m, Mat4::TRS({4, 0, 0}, {}, Vec3::One())}});
         }, true, 4.5f},
    };
    for (const Case& c : cases) {
        Mesh m = UnitQuad();
        // This first call fills the summary before the change. Without it a summary that wrongly
        // stayed the same would go unnoticed below.
        ASSERT_TRUE(m.summary().valid) << c.change;
        c.apply(m);
        const MeshSummary& s = m.summary();
        EXPECT_EQ(s.valid, c.validAfter) << c.change;
        EXPECT_EQ(s.valid, s.error.empty()) << c.change;
        // A cleared mesh has empty bounds and no largest x, so its expected value isn't compared.
        if (!s.bounds.empty) EXPECT_FLOAT_EQ(s.bounds.max.x, c.maxXAfter) << c.change;
        else EXPECT_TRUE(m.vertices.empty()) << c.change;
    }
}

TEST(Mesh, SpansCoverEveryTriangleInOrderWithTheirVerticesAndBounds) {
    // A strip of 100 quads, one unit apart, two triangles each.
    Mesh quad = UnitQuad();
    std::vector<CombineInstance> parts;
    for (int i = 0; i < 100; ++i) parts.push_back({&quad, Mat4::TRS({static_cast<float>(i), 0, 0}, {}, Vec3::One())});
    Mesh strip;
    strip.CombineMeshes(parts);
    const auto& spans = strip.summary().spans;
    // A division rounded up: with 32 triangles to a span, (200 + 31) / 32 gives 7 spans, the last
    // holding 8 triangles.
    ASSERT_EQ(spans.size(), (200u + Mesh::kSpanTriangles - 1) / Mesh::kSpanTriangles);
    int next = 0;
    for (const MeshSpan& s : spans) {
        // Each span has to begin where the one before ended, which rules out gaps and overlaps.
        // The check after the loop shows that the last one reaches the end of the list.
        EXPECT_EQ(s.firstIndex, next);
        next += s.indexCount;
        for (int k = s.firstIndex; k < s.firstIndex + s.indexCount; ++k) {
            const int v = strip.triangles[k];
            EXPECT_GE(v, s.firstVertex);
            EXPECT_LE(v, s.lastVertex);
            const Vec2 p = strip.vertices[v].xy();
            EXPECT_TRUE(p.x >= s.bounds.min.x && p.x <= s.bounds.max.x && p.y >= s.bounds.min.y && p.y <= s.bounds.max.y);
        }
        // Sixteen quads a span: their vertices and no others.
        EXPECT_LE(s.lastVertex - s.firstVertex + 1, 2 * Mesh::kSpanTriangles);
        // Two triangles make one quad a unit wide, so a span is at most half as many units wide as
        // it has triangles.
        EXPECT_LE(s.bounds.max.x - s.bounds.min.x, Mesh::kSpanTriangles / 2.0f);
    }
    EXPECT_EQ(next, static_cast<int>(strip.triangles.size()));

    Mesh broken = strip;
    // 599 indices no longer divide into triangles. An invalid mesh offers no spans at all, rather
    // than those of its good part.
    broken.triangles.pop_back();
    EXPECT_TRUE(broken.summary().spans.empty());
    EXPECT_FALSE(broken.summary().valid);
}
