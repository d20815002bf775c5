// Painting the placeholder icon (a little maze on slate) and the red "new" badge.
#include "scene/PromoArt.h"

#include <algorithm>
#include <cmath>

#include "engine/render/art/Painter.h"
#include "engine/render/art/Shading.h"
#include "promo/GameInfoItemScript.h"
#include "scene/FlowArt.h"

namespace scene {

using eng::Color;
using eng::art::Image;
using eng::art::Painter;

std::shared_ptr<eng::Texture> NullGameIcon(int pixels) {
    const float s = static_cast<float>(pixels);
    Image img(pixels, pixels);
    Painter p(img);
    p.FillRoundedRect(0, 0, s, s, s * 0.16f, Color::FromBytes(38, 44, 58));
    p.FillRoundedRect(s * 0.06f, s * 0.06f, s * 0.88f, s * 0.88f, s * 0.12f, Color::FromBytes(58, 66, 84));
    // A small maze in dim gold: the frame with an opening on two sides and three walls.
    const Color wall = Color::FromBytes(150, 120, 60);
    const float w = s * 0.05f, a = s * 0.22f, b = s * 0.78f;
    p.StrokeLine({a, a}, {b, a}, w, wall);
    p.StrokeLine({b, a}, {b, s * 0.62f}, w, wall);
    p.StrokeLine({b, b}, {a, b}, w, wall);
    p.StrokeLine({a, b}, {a, s * 0.38f}, w, wall);
    p.StrokeLine({s * 0.41f, a}, {s * 0.41f, s * 0.6f}, w, wall);
    p.StrokeLine({s * 0.59f, b}, {s * 0.59f, s * 0.4f}, w, wall);
    eng::art::Shading::Bevel(img, std::max(2, pixels / 24), 0.35f);
    return eng::Texture::Create(std::move(img), GameInfoItemScript::kPlaceholder);
}

std::shared_ptr<eng::Sprite> NewBadge(float size) {
    const int px = std::max(8, static_cast<int>(std::lround(size * kMenuPixelsPerUnit)));
    const float s = static_cast<float>(px), c = s * 0.5f;
    Image img(px, px);
    Painter p(img);
    p.FillCircle({c, c}, c, Color::FromBytes(90, 10, 10));
    p.FillCircle({c, c}, c * 0.86f, Color::FromBytes(215, 40, 35));
    // An exclamation mark: a tapering bar and a dot.
    const Color white = Color::FromBytes(255, 245, 235);
    p.StrokeLine({c, s * 0.2f}, {c, s * 0.58f}, s * 0.14f, white);
    p.FillCircle({c, s * 0.75f}, s * 0.08f, white);
    eng::art::Shading::Bevel(img, std::max(1, px / 16), 0.3f);
    auto tex = eng::Texture::Create(std::move(img), "newBadge");
    return eng::Sprite::Create(tex, {}, {0.5f, 0.5f}, kMenuPixelsPerUnit, "newBadge");
}

}  // namespace scene
