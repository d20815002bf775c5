// The icon's recipe: the stone floor and the key of play, lit as the player's torch lights them.
#include "scene/IconArt.h"

#include <algorithm>
#include <cmath>

#include "engine/render/art/Painter.h"
#include "scene/DungeonArt.h"
#include "scene/PlayerArt.h"

namespace scene {
namespace {

using eng::Color;
using eng::Vec2;
using eng::art::Image;
using eng::art::Rgba8;

// The key's width as a share of the icon's side. An adaptive icon's launcher shows only
// the middle 66 of its 108 units for sure, so the key there stays well inside that.
constexpr float kKeyShareFull = 0.66f;
constexpr float kKeyShareForeground = 0.50f;
// The full icon's corner radius and the dark rim around it, as shares of the side.
constexpr float kCornerShare = 0.18f;
constexpr float kRimShare = 0.03f;
// The key's atlas picture is this wide at scale 1.
constexpr float kKeyPixels = 76.0f;

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The stone floor, two by two cells of it across the icon, averaged over each target
// pixel so that small icons do not shimmer; darkness at the edges and warm light in the
// middle, as the torch throws it.
Image LitFloor(int size) {
    const Image floor = DungeonArt::Floor(0, 0);
    const float span = 2.0f * floor.width();
    const float step = span / size;
    const int taps = std::max(1, int(std::ceil(step)));
    Image out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0;
            for (int j = 0; j < taps; ++j)
                for (int i = 0; i < taps; ++i) {
                    int u = int((x + (i + 0.5f) / taps) * step) % floor.width();
                    int v = int((y + (j + 0.5f) / taps) * step) % floor.height();
                    Rgba8 p = floor.At(u, v);
                    r += p.r, g += p.g, b += p.b;
                }
            const float n = float(taps * taps) * 255.0f;
            float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.45f;
            float light = 1.0f - Smooth(std::sqrt(dx * dx + dy * dy) / 0.62f);
            Color warm{1.25f, 1.0f, 0.68f, 1.0f};
            Color lit = Color::Lerp(Color{0.16f, 0.17f, 0.22f, 1}, warm, light);
            out.Set(x, y, Rgba8::From({r / n * lit.r, g / n * lit.g, b / n * lit.b, 1}));
        }
    return out;
}

// The key, `share` of the side across, on a soft golden glow, centred.
void DrawKey(Image& img, float share) {
    const int size = img.width();
    eng::art::Painter p(img);
    p.RadialGradient({size * 0.5f, size * 0.5f}, size * share * 0.75f, Color::FromBytes(255, 214, 120, 120),
                     Color::FromBytes(255, 214, 120, 0));
    Image key = PlayerArt::KeyPicture(size * share / kKeyPixels);
    img.Draw(key, (size - key.width()) / 2, (size - key.height()) / 2);
}

// Clears what lies outside a rounded square inset by nothing and darkens its rim.
void RoundCorners(Image& img) {
    const int size = img.width();
    const float radius = size * kCornerShare, rim = std::max(1.0f, size * kRimShare);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Signed distance to the rounded square's edge, negative inside.
            float qx = std::abs(x + 0.5f - size * 0.5f) - (size * 0.5f - radius);
            float qy = std::abs(y + 0.5f - size * 0.5f) - (size * 0.5f - radius);
            float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            float d = outside + std::min(std::max(qx, qy), 0.0f) - radius;
            Rgba8 px = img.At(x, y);
            float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            float shade = 1.0f - 0.55f * std::clamp((d + rim) / rim, 0.0f, 1.0f);
            img.Set(x, y, Rgba8::From({px.r / 255.0f * shade, px.g / 255.0f * shade, px.b / 255.0f * shade, cover}));
        }
}

}  // namespace

std::optional<IconArt::Layer> IconArt::LayerNamed(const std::string& name) {
    if (name == "full") return Layer::Full;
    if (name == "foreground") return Layer::Foreground;
    if (name == "background") return Layer::Background;
    return std::nullopt;
}

eng::art::Image IconArt::Paint(int size, Layer layer) {
    if (size < kMinSize || size > kMaxSize) return {};
    switch (layer) {
        case Layer::Background:
            return LitFloor(size);
        case Layer::Foreground: {
            Image img(size, size);
            DrawKey(img, kKeyShareForeground);
            return img;
        }
        case Layer::Full:
            break;
    }
    Image img = LitFloor(size);
    DrawKey(img, kKeyShareFull);
    RoundCorners(img);
    return img;
}

}  // namespace scene
