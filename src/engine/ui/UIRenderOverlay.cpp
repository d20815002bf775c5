// Turning UI draw commands into device quads and text pictures.
#include "engine/ui/UIRenderOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UITextLayout.h"

namespace eng {
namespace {

// Plays back a finished draw list, in list order, as textured quads. Boxes go to AddBox, which
// cuts them to their clip; texts first pass through TextPicture, which keeps rasterized pictures
// keyed by text, face, pixel size, alignment and wrap width. DrawOverlay advances the frame
// counter before drawing, the pictures used are stamped with it, and Evict runs last to drop those
// left unused too long.
TextAlignment Horizontal(UITextAlign a) {
    switch (a) {
        case UITextAlign::UpperLeft: case UITextAlign::MiddleLeft: case UITextAlign::LowerLeft: return TextAlignment::Left;
        case UITextAlign::UpperRight: case UITextAlign::MiddleRight: case UITextAlign::LowerRight: return TextAlignment::Right;
        default: return TextAlignment::Center;
    }
}

// 0 top, 1 middle, 2 bottom.
int Vertical(UITextAlign a) { return static_cast<int>(a) / 3; }

// Draws `box` (screen pixels) showing `uvTL`..`uvBR` of `texture`, cut to `clip`.
void AddBox(RenderContext& ctx, const Texture* texture, UIBox box, Vec2 uvTL, Vec2 uvBR, Color color,
            const std::optional<UIBox>& clip) {
    UIBox shown = clip ? box.Intersect(*clip) : box;
    // Must come before u and v are called: a cut with some area implies a box with some area, so
    // their divisions by the box size cannot hit zero.
    if (shown.width() <= 0 || shown.height() <= 0 || color.a <= 0) return;
    auto u = [&](float x) { return uvTL.x + (x - box.min.x) / box.width() * (uvBR.x - uvTL.x); };
    // Screen y grows upward, so the box's bottom edge maps to uvBR.y. With v 1 at the bottom and 0
    // at the top, a box from 0 to 100 cut at y 25 starts at v 0.75.
    auto v = [&](float y) { return uvBR.y + (y - box.min.y) / box.height() * (uvTL.y - uvBR.y); };
    const Vec2 corners[4] = {ctx.view.Apply(shown.min), ctx.view.Apply({shown.max.x, shown.min.y}),
                             ctx.view.Apply(shown.max), ctx.view.Apply({shown.min.x, shown.max.y})};
    ctx.list->AddQuad(texture, BlendMode::Alpha, corners, {u(shown.min.x), v(shown.max.y)},
                      {u(shown.max.x), v(shown.min.y)}, color);
}

}  // namespace

void UIRenderOverlay::DrawOverlay(RenderContext& ctx, int, int) {
    ++frame_;
    for (const UIDrawCommand& c : list_.commands) {
        if (c.kind == UIDrawCommand::Kind::Quad) DrawQuad(ctx, c);
        else DrawText(ctx, c);
    }
    Evict();
}

void UIRenderOverlay::DrawQuad(RenderContext& ctx, const UIDrawCommand& c) {
    if (c.box.width() <= 0 || c.box.height() <= 0) return;
    if (c.sprite) {
        AddBox(ctx, c.sprite->texture.get(), c.box, c.sprite->uvTopLeft(), c.sprite->uvBottomRight(), c.color, c.clip);
    } else {
        AddBox(ctx, c.texture.get(), c.box, {0, 0}, {1, 1}, c.color, c.clip);
    }
}

const Texture* UIRenderOverlay::TextPicture(RenderContext& ctx, const UIDrawCommand& c) {
    const int px = std::max(1, RoundToInt(c.fontSize));
    // 0 stands for unwrapped, as a wrapped width is at least 1. Unwrapped texts therefore keep
    // their picture when only the box width changes.
    const int wrapWidth = c.wrap ? std::max(1, static_cast<int>(std::floor(c.box.width()))) : 0;
    TextKey key{c.text, static_cast<int>(c.face), px, static_cast<int>(c.align), wrapWidth};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        std::string shown = c.wrap ? UITextLayout::Wrap(c.text, c.face, static_cast<float>(px), c.box.width()) : c.text;
        TextStyle style;
        style.pixelSize = px;
        style.alignment = Horizontal(c.align);
        // The entry is stored even when rasterizing yields nothing, so a text that cannot be drawn
        // is not tried again every frame.
        CachedText entry;
        if (auto image = ctx.text->Rasterize(TextItemizer::Itemize(shown, c.face), style); image && !image->empty())
            entry.texture = Texture::Create(std::move(*image), "ui text", FilterMode::Bilinear);
        it = texts_.emplace(std::move(key), std::move(entry)).first;
    }
    // Stamped on hits as well as on new entries; otherwise Evict would free pictures that are
    // still being drawn.
    it->second.lastUsed = frame_;
    return it->second.texture.get();
}

void UIRenderOverlay::DrawText(RenderContext& ctx, const UIDrawCommand& c) {
    if (!ctx.text || c.text.empty()) return;
    const Texture* picture = TextPicture(ctx, c);
    if (!picture) return;
    const float w = static_cast<float>(picture->width()), h = static_cast<float>(picture->height());
    float left = c.box.min.x;
    switch (Horizontal(c.align)) {
        case TextAlignment::Center: left = c.box.center().x - w / 2; break;
        case TextAlignment::Right: left = c.box.max.x - w; break;
        default: break;
    }
    // `top` is the upper edge with y growing upward: a picture 40 high in a box from 100 to 200
    // gets 200, 170 or 140 for upper, middle or lower alignment.
    float top = Vertical(c.align) == 0 ? c.box.max.y : Vertical(c.align) == 1 ? c.box.center().y + h / 2 : c.box.min.y + h;
    // Whole pixels keep the glyphs as sharp as they were drawn.
    left = std::round(left);
    top = std::round(top);
    UIBox at{{left, top - h}, {left + w, top}};
    if (c.outline) {
        const Vec2 d = c.outlineDistance;
        // These copies go first so that the text drawn afterwards covers their middle.
        for (Vec2 o : {Vec2{d.x, d.y}, Vec2{-d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, -d.y}})
            AddBox(ctx, picture, {at.min + o, at.max + o}, {0, 0}, {1, 1}, c.outlineColor, c.clip);
    }
    AddBox(ctx, picture, at, {0, 0}, {1, 1}, c.color, c.clip);
}

void UIRenderOverlay::Evict() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // erase returns the following entry, so the iterator is advanced by hand only past entries
        // that are kept.
        if (frame_ - it->second.lastUsed > kTextKeepFrames) it = texts_.erase(it);
        else ++it;
    }
}

}  // namespace eng
