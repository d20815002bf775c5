// Places the cached text picture in the world by anchor and character size.
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"

namespace eng {
namespace {
// Draws a cached picture of the text as a quad, sized from the character size and placed by the
// anchor. Measuring, bounds and drawing all go through Picture, which refreshes the stored size
// and fit scale that the local rectangle and the dump then read. That rectangle is therefore only
// as fresh as the last Picture call.
const char* AnchorName(TextAnchor a) {
    // Indexed by the enum's value, so the order must match TextAnchor.
    static const char* names[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    return names[static_cast<int>(a)];
}
}  // namespace

const Texture* TextMesh::Picture(RenderContext& ctx) const {
    TextStyle style{std::clamp(fontSize, 4, 512), alignment, lineSpacing};
    const Texture* t = cache_.Get(ctx.text, text_, font, style);
    // Divides by the clamped size, never by zero. At 0.5 units per em and 48 pixels, a picture 480
    // pixels wide covers 5 units.
    float unitsPerPixel = characterSize / static_cast<float>(style.pixelSize);
    // Reset on each call, or a text that now fits would keep the last one's shrink.
    fitScale_ = 1;
    if (t && maxWidth > 0 && t->width() * unitsPerPixel > maxWidth) {
        // With 5 units of text and maxWidth 4 this is 0.8; the height shrinks by the same share,
        // so the letters keep their shape.
        fitScale_ = maxWidth / (t->width() * unitsPerPixel);
        unitsPerPixel *= fitScale_;
    }
    size_ = t ? Vec2{t->width() * unitsPerPixel, t->height() * unitsPerPixel} : Vec2{};
    return t;
}

Vec2 TextMesh::Measure(TextRasterizer* raster) const {
    RenderContext ctx;
    ctx.text = raster;
    // Only the text back end is read from the context. This also replaces the size and fit scale
    // left by the last draw.
    Picture(ctx);
    return size_;
}

Bounds2D TextMesh::LocalBounds() const {
    int a = static_cast<int>(anchor);
    // The enum runs row by row, three to a row: the remainder picks the column, the quotient the
    // row. LowerRight is 8, so column 2 and row 2, giving x = -width and y = 0.
    float x = (a % 3 == 0) ? 0.0f : (a % 3 == 1) ? -size_.x * 0.5f : -size_.x;
    float y = (a / 3 == 0) ? -size_.y : (a / 3 == 1) ? -size_.y * 0.5f : 0.0f;
    Bounds2D b;
    b.Encapsulate({x, y});
    b.Encapsulate({x + size_.x, y + size_.y});
    return b;
}

bool TextMesh::WorldBounds(RenderContext& ctx, Bounds2D& out) const {
    // Alpha is tested first, so a fully faded text asks for no picture.
    if (color.a <= 0 || !Picture(ctx)) return false;
    out = TransformBounds(LocalBounds());
    return true;
}

void TextMesh::Draw(RenderContext& ctx) const {
    const Texture* t = Picture(ctx);
    if (!t) return;
    const Bounds2D b = LocalBounds();
    const Affine2D m = ctx.view * Affine2D::FromMat4(transform().localToWorldMatrix());
    auto quad = [&](Vec2 shift, Color tint) {
        const Vec2 lo = b.min + shift, hi = b.max + shift;
        const Vec2 corners[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
        ctx.list->AddQuad(t, BlendMode::Alpha, corners, {0, 0}, {1, 1}, tint);
    };
    if (outlineWidth > 0 && outlineColor.a > 0) {
        // The glyphs stamped around the text in the rim colour: eight directions close
        // the rim at small widths.
        Color rim = outlineColor;
        rim.a *= color.a;
        // About 1/sqrt(2), so diagonal stamps lie as far out as the straight ones.
        constexpr float kDiagonal = 0.7071f;
        const Vec2 dirs[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {kDiagonal, kDiagonal},
                              {-kDiagonal, kDiagonal}, {kDiagonal, -kDiagonal}, {-kDiagonal, -kDiagonal}};
        for (Vec2 d : dirs) quad(d * outlineWidth, rim);
    }
    // Last, so the text covers the middle of the rim stamps.
    quad({0, 0}, color);
}

void TextMesh::Dump(nlohmann::json& out) const {
    Renderer::Dump(out);
    out["text"] = text_;
    out["color"] = {color.r, color.g, color.b, color.a};
    out["fontSize"] = fontSize;
    out["characterSize"] = characterSize;
    out["anchor"] = AnchorName(anchor);
    out["size"] = {size_.x, size_.y};
    if (maxWidth > 0) out["maxWidth"] = maxWidth;
}

}  // namespace eng
