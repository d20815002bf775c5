// The triangles of one pass of a frame, grouped into as few device draw calls as possible.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace eng {

// Position in pixels from the top-left corner of the frame (y down, as the device wants
// it), colour as bytes, texture coordinates 0..1 from the texture's top-left. The layout
// matches SDL_Vertex so that the SDL back end hands the array over as it is.
struct RenderVertex {
    float x = 0, y = 0;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

// One device call: a texture (or none), a blend mode and a range of vertices and of
// indices; the indices count from the batch's first vertex.
struct DrawBatch {
    const Texture* texture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0;
};

// Consecutive additions with the same texture and blend mode share one batch, so sprites
// of one atlas drawn in a row cost one call. Clear() keeps the memory: a steady scene
// allocates nothing per frame once the lists have grown.
class DrawList {
public:
    void Clear();

    // Corners in pixels: bottom-left, bottom-right, top-right, top-left of the picture,
    // which shows the texture rectangle uvTopLeft..uvBottomRight.
    void AddQuad(const Texture* texture, BlendMode blend, const Vec2 corners[4], Vec2 uvTopLeft,
                 Vec2 uvBottomRight, Color color);
    // Room for `vertexCount` vertices to be filled by the caller, drawn with
    // `indexCount` indices from `indices`, which count from `indexBase` for the first of
    // these vertices (a part of a larger index list).
    RenderVertex* AddGeometry(const Texture* texture, BlendMode blend, int vertexCount, const int* indices,
                              int indexCount, int indexBase = 0);

    const std::vector<RenderVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    bool empty() const { return batches_.empty(); }

    static std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

private:
    DrawBatch& BatchFor(const Texture* texture, BlendMode blend);

    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawBatch> batches_;
};

}  // namespace eng
