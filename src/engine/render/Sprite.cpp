// Sprite construction and texture coordinates.
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"

namespace eng {

// Builds sprites as pixel rectangles over a shared texture and converts those rectangles into
// texture coordinates. The atlas route looks up a named region and then goes through the same
// construction as the direct one. The pixels are not copied, so sprites cut from one atlas share
// its texture.
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, art::AtlasRegion rect, Vec2 pivot,
                                       float pixelsPerUnit, std::string name) {
    auto s = std::make_shared<Sprite>();
    // Needs `texture` still in hand, so it must come before the move below.
    if (texture && rect.w <= 0 && rect.h <= 0) rect = {0, 0, texture->width(), texture->height()};
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    // A zero or negative scale falls back to 100, since size() divides by it.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    s->name = name.empty() && s->texture ? s->texture->name() : std::move(name);
    return s;
}

std::shared_ptr<Sprite> Sprite::FromAtlas(const std::shared_ptr<Texture>& texture, const art::Atlas& atlas,
                                          const std::string& region, Vec2 pivot, float pixelsPerUnit) {
    const art::AtlasRegion* r = atlas.Find(region);
    if (!r) {
        Log::Error("atlas has no picture named '" + region + "'");
        return nullptr;
    }
    return Create(texture, *r, pivot, pixelsPerUnit, region);
}

Vec2 Sprite::uvTopLeft() const {
    if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0};
    return {static_cast<float>(rect.x) / texture->width(), static_cast<float>(rect.y) / texture->height()};
}

Vec2 Sprite::uvBottomRight() const {
    if (!texture || texture->width() == 0 || texture->height() == 0) return {1, 1};
    // A 64-pixel rectangle at x = 64 in a 256-pixel texture runs from 0.25 to 0.5.
    return {static_cast<float>(rect.x + rect.w) / texture->width(),
            static_cast<float>(rect.y + rect.h) / texture->height()};
}

}  // namespace eng
