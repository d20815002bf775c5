// Static wall and post boxes for the tiles; the physics area merges collinear ones.
#include "scene/MazeTileColliders.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"

namespace scene {
namespace {

using G = MazeTileGeometry;

// Units. Posts are this much narrower than a wall on each side, so that a body sliding
// along a wall never touches the corners of a post that stands inside the wall's run.
constexpr float kPostInset = 0.01f;

void Box(eng::GameObject& tile, eng::Vec2 size, eng::Vec2 center) {
    auto* box = tile.AddComponent<eng::BoxCollider2D>(size, center);
    box->SetFriction(G::kWallFriction);
}

}  // namespace

void MazeTileColliders::Add(eng::GameObject& tile, const CellWalls& w) {
    const float h = 0.5f, t = G::kWallHalf;
    const eng::Vec2 across{1 + 2 * t, 2 * t}, along{2 * t, 1 + 2 * t};
    if (w.up) Box(tile, across, {0, h});
    if (w.down) Box(tile, across, {0, -h});
    if (w.right) Box(tile, along, {h, 0});
    if (w.left) Box(tile, along, {-h, 0});
    const float post = 2 * (t - kPostInset);
    if (!w.up && !w.left) Box(tile, {post, post}, {-h, h});
    if (!w.up && !w.right) Box(tile, {post, post}, {h, h});
    if (!w.down && !w.left) Box(tile, {post, post}, {-h, -h});
    if (!w.down && !w.right) Box(tile, {post, post}, {h, -h});
}

int MazeTileColliders::Count(const CellWalls& w) {
    return w.up + w.down + w.right + w.left + (!w.up && !w.left) + (!w.up && !w.right) + (!w.down && !w.left) +
           (!w.down && !w.right);
}

}  // namespace scene
