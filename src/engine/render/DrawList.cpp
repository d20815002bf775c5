// Batching of quads and meshes by texture and blend mode.
#include "engine/render/DrawList.h"

namespace eng {

// Collects quads and meshes into shared vertex and index arrays, cut into batches of one texture
// and blend mode. AddQuad and AddGeometry ask BatchFor for the batch to extend, append their data
// at the end of the arrays, then raise that batch's counts.
void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

DrawBatch& DrawList::BatchFor(const Texture* texture, BlendMode blend) {
    // Only the last batch is compared, so additions keep their drawing order: textures A, B, A
    // make three batches.
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().blend != blend) {
        DrawBatch b;
        b.texture = texture;
        b.blend = blend;
        b.firstVertex = static_cast<int>(vertices_.size());
        b.firstIndex = static_cast<int>(indices_.size());
        batches_.push_back(b);
    }
    return batches_.back();
}

void DrawList::AddQuad(const Texture* texture, BlendMode blend, const Vec2 corners[4], Vec2 uvTopLeft,
                       Vec2 uvBottomRight, Color color) {
    DrawBatch& b = BatchFor(texture, blend);
    const int base = static_cast<int>(vertices_.size()) - b.firstVertex;
    const std::uint8_t r = ToByte(color.r), g = ToByte(color.g), bl = ToByte(color.b), a = ToByte(color.a);
    // Same order as the corners, bottom-left first; v grows downwards, so the bottom corners take
    // uvBottomRight.y.
    const Vec2 uv[4] = {{uvTopLeft.x, uvBottomRight.y}, uvBottomRight, {uvBottomRight.x, uvTopLeft.y}, uvTopLeft};
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i].x, corners[i].y, r, g, bl, a, uv[i].x, uv[i].y});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    b.vertexCount += 4;
    b.indexCount += 6;
}

RenderVertex* DrawList::AddGeometry(const Texture* texture, BlendMode blend, int vertexCount, const int* indices,
                                    int indexCount, int indexBase) {
    if (vertexCount <= 0 || indexCount <= 0) return nullptr;
    DrawBatch& b = BatchFor(texture, blend);
    // Makes indices count from the batch's first vertex: with 8 vertices already in it and
    // indexBase 100, index 102 becomes 8 - 100 + 102 = 10.
    const int base = static_cast<int>(vertices_.size()) - b.firstVertex - indexBase;
    const size_t at = vertices_.size();
    vertices_.resize(at + vertexCount);
    // Grown by resize, not reserve(size + n): that would reallocate on every call.
    const size_t from = indices_.size();
    indices_.resize(from + indexCount);
    int* out = indices_.data() + from;
    for (int i = 0; i < indexCount; ++i) out[i] = base + indices[i];
    b.vertexCount += vertexCount;
    b.indexCount += indexCount;
    // Use the pointer before the next addition, which may move the array.
    return &vertices_[at];
}

}  // namespace eng
