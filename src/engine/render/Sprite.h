// A sprite: a rectangle of a texture, its pivot and its size in world units.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/render/art/AtlasBuilder.h"

namespace eng {

class Sprite {
public:
    std::string name;
    std::shared_ptr<Texture> texture;
    // The rectangle in texture pixels, from the texture's top-left corner.
    art::AtlasRegion rect;
    // The point the object's position sits on, as a fraction of the rectangle from its
    // bottom-left corner: (0.5, 0.5) is the centre.
    Vec2 pivot{0.5f, 0.5f};
    // Texture pixels per world unit; a 64-pixel tile at 64 fills one maze cell.
    float pixelsPerUnit = 100.0f;

    // A sprite of the whole texture when `rect` is empty.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, art::AtlasRegion rect = {},
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                          std::string name = {});
    // A sprite for each named region of an atlas texture.
    static std::shared_ptr<Sprite> FromAtlas(const std::shared_ptr<Texture>& texture, const art::Atlas& atlas,
                                             const std::string& region, Vec2 pivot, float pixelsPerUnit);

    // Size in world units.
    Vec2 size() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
    // Texture coordinates of the rectangle's top-left and bottom-right corners, 0..1,
    // from the texture's top-left.
    Vec2 uvTopLeft() const;
    Vec2 uvBottomRight() const;
};

}  // namespace eng
