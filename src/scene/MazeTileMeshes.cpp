// Builds the tile and door meshes from quads laid inside one cell.
#include "scene/MazeTileMeshes.h"

#include <string>

#include "scene/DungeonArt.h"

namespace scene {
namespace {

using eng::Vec2;
using eng::Vec3;
using G = MazeTileGeometry;

struct Region {
    Vec2 min, max;
    float u(float t) const { return min.x + (max.x - min.x) * t; }
    float v(float t) const { return min.y + (max.y - min.y) * t; }
};

Region Find(const eng::art::Atlas& layout, const std::string& name) {
    Region r;
    DungeonArt::RegionUv(layout, name, r.min, r.max);
    return r;
}

// A rectangle x0..x1, y0..y1 at depth z; uv gives the texture point of each corner in
// the order bottom-left, bottom-right, top-right, top-left.
void Quad(eng::Mesh& m, float x0, float y0, float x1, float y1, float z, const Vec2 (&uv)[4]) {
    int base = m.vertexCount();
    m.vertices.insert(m.vertices.end(), {Vec3{x0, y0, z}, Vec3{x1, y0, z}, Vec3{x1, y1, z}, Vec3{x0, y1, z}});
    m.uv.insert(m.uv.end(), {uv[0], uv[1], uv[2], uv[3]});
    m.colors.insert(m.colors.end(), 4, eng::Color::White());
    m.triangles.insert(m.triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

// The part s0..s1 (along) by t0..t1 (across) of a region, upright: along is u, across is v.
void Upright(eng::Mesh& m, float x0, float y0, float x1, float y1, float z, const Region& r, float s0, float s1,
             float t0, float t1) {
    Vec2 uv[4] = {{r.u(s0), r.v(t0)}, {r.u(s1), r.v(t0)}, {r.u(s1), r.v(t1)}, {r.u(s0), r.v(t1)}};
    Quad(m, x0, y0, x1, y1, z, uv);
}

// The same for a region laid along y: along (u) follows y, across (v) follows x.
void Sideways(eng::Mesh& m, float x0, float y0, float x1, float y1, float z, const Region& r, float s0, float s1,
              float t0, float t1) {
    Vec2 uv[4] = {{r.u(s0), r.v(t0)}, {r.u(s0), r.v(t1)}, {r.u(s1), r.v(t1)}, {r.u(s1), r.v(t0)}};
    Quad(m, x0, y0, x1, y1, z, uv);
}

}  // namespace

eng::Mesh MazeTileMeshes::Tile(const CellWalls& w, int floorVariant, const eng::art::Atlas& layout) {
    const float h = 0.5f, t = G::kWallHalf, f = G::kFaceHeight, s = G::kShadowWidth;
    const Region floor = Find(layout, DungeonArt::FloorRegion(floorVariant % DungeonArt::kFloorVariants));
    const Region top = Find(layout, DungeonArt::kWallTop);
    const Region side = Find(layout, DungeonArt::kWallSide);
    const Region face = Find(layout, DungeonArt::kWallFace);
    const Region shadow = Find(layout, DungeonArt::kShadow);
    const Region post = Find(layout, DungeonArt::kPillar);
    eng::Mesh m;
    m.name = "tile";
    Upright(m, -h, -h, h, h, G::kFloorZ, floor, 0, 1, 0, 1);

    // Corners no wall of this cell covers get a quarter of the post standing on the
    // vertex; the neighbours draw the other quarters.
    const bool postTopLeft = !w.up && !w.left, postTopRight = !w.up && !w.right;
    const bool postBottomLeft = !w.down && !w.left, postBottomRight = !w.down && !w.right;

    // Shadows of the walls on the upper and left sides, dark at the wall.
    if (w.up) Upright(m, -h, h - t - f - s, h, h - t - f, G::kShadowZ, shadow, 0.5f, 0.5f, 0, 1);
    if (w.left) {
        Vec2 uv[4] = {{shadow.u(0.5f), shadow.v(1)}, {shadow.u(0.5f), shadow.v(0)},
                      {shadow.u(0.5f), shadow.v(0)}, {shadow.u(0.5f), shadow.v(1)}};
        Quad(m, -h + t, -h, -h + t + s, w.up ? h - t - f : h, G::kShadowZ, uv);
    }

    // Faces: under the wall on the upper side, and under the posts of the upper corners.
    if (w.up) {
        Upright(m, -h, h - t - f, h, h - t, G::kFaceZ, face, 0, 1, 0, 1);
    } else {
        if (postTopLeft) Upright(m, -h, h - t - f, -h + t, h - t, G::kFaceZ, face, 0.5f, 0.5f + t, 0, 1);
        if (postTopRight) Upright(m, h - t, h - t - f, h, h - t, G::kFaceZ, face, 0.5f - t, 0.5f, 0, 1);
    }

    // Wall halves: the half of the wall picture on this cell's side of the edge.
    if (w.up) Upright(m, -h, h - t, h, h, G::kWallZ, top, 0, 1, 0, 0.5f);
    if (w.down) Upright(m, -h, -h, h, -h + t, G::kWallZ, top, 0, 1, 0.5f, 1);
    if (w.right) Sideways(m, h - t, -h, h, h, G::kWallZ, side, 0, 1, 0, 0.5f);
    if (w.left) Sideways(m, -h, -h, -h + t, h, G::kWallZ, side, 0, 1, 0.5f, 1);

    if (postTopLeft) Upright(m, -h, h - t, -h + t, h, G::kWallZ, post, 0.5f, 1, 0, 0.5f);
    if (postTopRight) Upright(m, h - t, h - t, h, h, G::kWallZ, post, 0, 0.5f, 0, 0.5f);
    if (postBottomLeft) Upright(m, -h, -h, -h + t, -h + t, G::kWallZ, post, 0.5f, 1, 0.5f, 1);
    if (postBottomRight) Upright(m, h - t, -h, h, -h + t, G::kWallZ, post, 0, 0.5f, 0.5f, 1);
    return m;
}

}  // namespace scene
