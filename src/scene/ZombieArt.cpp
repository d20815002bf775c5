// Recipes of the zombie pictures: rotting arms and hands, heads on torn shoulders.
#include "scene/ZombieArt.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/art/ArtRandom.h"
#include "engine/render/art/Image.h"
#include "engine/render/art/Painter.h"
#include "engine/render/art/Shading.h"
#include "engine/render/art/ValueNoise.h"

namespace scene {
namespace {

using eng::Color;
using eng::Vec2;
using eng::art::ArtRandom;
using eng::art::Image;
using eng::art::Painter;
using eng::art::Shading;
using eng::art::ValueNoise;

constexpr int kSize = ZombieArt::kPartSize;
constexpr float kMid = kSize * 0.5f;  // the shoulder line and the centre line

Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Skin of the dead: greys and greens, never a living pink, so a zombie reads as one even
// in a torch's warm light.
struct Skin {
    Color base;
    Color rot;  // blotches of decay
};

// clang-format off
const Skin kSkins[] = {
    {Color::FromBytes(118, 138, 98),  Color::FromBytes(78, 92, 52)},    // grey-green
    {Color::FromBytes(150, 160, 166), Color::FromBytes(96, 104, 120)},  // drowned blue-grey
    {Color::FromBytes(146, 128, 86),  Color::FromBytes(98, 78, 44)},    // yellowed
    {Color::FromBytes(98, 118, 86),   Color::FromBytes(62, 74, 48)},    // dark green
};

// One head look: which skin, the hair (alpha 0 for none), how much of the scalp it
// covers, and the shirt left on the shoulders.
struct HeadLook {
    int skin;
    Color hair;
    float hairCover;  // 0..1 share of the scalp
    Color shirt;
    std::uint64_t seed;
};

const HeadLook kHeads[ZombieArt::kHeadLooks] = {
    {0, Color::FromBytes(40, 30, 24),    0.9f, Color::FromBytes(112, 40, 36),   7101},  // dark hair, red shirt
    {1, Color::FromBytes(70, 66, 60),    0.3f, Color::FromBytes(40, 52, 92),    7102},  // balding, blue coat
    {2, Color::FromBytes(128, 122, 110), 0.7f, Color::FromBytes(72, 82, 46),    7103},  // grey hair, olive
    {3, Color::FromBytes(146, 72, 30),   0.8f, Color::FromBytes(168, 162, 146), 7104},  // ginger, dirty white
};
// clang-format on

constexpr std::uint64_t kHandSeed = 7201;

// Mottles the opaque part of a picture with noise, so flat fills look like flesh and cloth.
void Mottle(Image& img, std::uint32_t seed, float cellPixels, float strength) {
    ValueNoise noise(seed);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (img.At(x, y).a == 0) continue;
            float n = noise.Fractal(x / cellPixels, y / cellPixels, 3);
            img.Scale(x, y, 1.0f + (n - 0.5f) * 2.0f * strength);
        }
}

// Dark rim and a soft shadow below: the sprite reads against every floor.
void Finish(Image& img) {
    Shading::Outline(img, {0.04f, 0.05f, 0.04f, 0.9f}, 2);
    Shading::DropShadow(img, 2, 3, {0, 0, 0, 0.45f});
}

// Two arms stretched forward from the shoulders, fingers hooked, one reaching further.
Image Hands(int look) {
    const Skin& skin = kSkins[look % 4];
    ArtRandom rng(kHandSeed + static_cast<std::uint64_t>(look));
    Image img(kSize, kSize);
    Painter p(img);
    for (int side = -1; side <= 1; side += 2) {
        const float reach = rng.Range(0.0f, 6.0f);
        const Vec2 shoulder{kMid + side * 19.0f, kMid + 2.0f};
        const Vec2 wrist{kMid + side * rng.Range(12.0f, 15.0f), 18.0f - reach};
        p.StrokeLine(shoulder, wrist, 11.0f, Shade(skin.base, 0.85f));
        p.StrokeLine(shoulder + Vec2{-side * 1.5f, 0}, wrist + Vec2{-side * 1.0f, 0}, 6.0f, skin.base);
        // Rot on the forearm.
        const float t = rng.Range(0.3f, 0.7f);
        p.FillEllipse(shoulder + (wrist - shoulder) * t, 3.0f, 4.5f, Shade(skin.rot, 1.0f));
        // The hand and four hooked fingers reaching up the picture.
        p.FillEllipse(wrist + Vec2{0, -2.0f}, 6.5f, 5.5f, skin.base);
        for (int f = 0; f < 4; ++f) {
            const float fx = wrist.x + (f - 1.5f) * 3.2f;
            const float length = rng.Range(5.0f, 8.0f);
            const Vec2 base{fx, wrist.y - 5.0f};
            const Vec2 tip{fx + (f - 1.5f) * 0.8f, base.y - length};
            p.StrokeLine(base, tip, 2.6f, Shade(skin.base, 0.95f));
            p.FillCircle(tip, 1.1f, Shade(skin.rot, 0.6f));  // black nails
        }
    }
    Mottle(img, static_cast<std::uint32_t>(kHandSeed * 3 + look), 6.0f, 0.18f);
    Finish(img);
    return img;
}

// Torn shoulders and the top of a head, nose and brow to the front, eyes catching light.
Image Head(int look) {
    const HeadLook& h = kHeads[look % ZombieArt::kHeadLooks];
    const Skin& skin = kSkins[h.skin];
    ArtRandom rng(h.seed);
    Image img(kSize, kSize);
    Painter p(img);

    // Shoulders, with holes where the cloth has rotted away.
    p.FillEllipse({kMid, kMid + 6.0f}, 36.0f, 15.0f, h.shirt);
    p.FillEllipse({kMid, kMid + 9.0f}, 30.0f, 9.0f, Shade(h.shirt, 0.8f));
    for (int i = 0; i < 4; ++i) {
        const Vec2 at{kMid + rng.Range(-28.0f, 28.0f), kMid + 6.0f + rng.Range(-7.0f, 7.0f)};
        p.FillEllipse(at, rng.Range(2.5f, 5.0f), rng.Range(1.5f, 3.0f), skin.rot);
    }
    // Neck shadow, then the head a little forward of the shoulder line.
    p.FillEllipse({kMid, kMid + 2.0f}, 13.0f, 9.0f, Shade(skin.base, 0.55f));
    const Vec2 head{kMid, kMid - 6.0f};
    p.FillEllipse(head + Vec2{-14.5f, 2.0f}, 3.0f, 4.5f, Shade(skin.base, 0.85f));  // ears
    p.FillEllipse(head + Vec2{14.5f, 2.0f}, 3.0f, 4.5f, Shade(skin.base, 0.85f));
    p.FillEllipse(head, 14.5f, 16.0f, skin.base);
    p.FillEllipse(head + Vec2{0, -15.0f}, 3.0f, 3.5f, Shade(skin.base, 0.8f));      // nose
    p.FillEllipse(head + Vec2{0, -10.0f}, 11.0f, 3.0f, Shade(skin.base, 0.7f));     // brow
    // Eyes, sunken but catching the light: what a player spots first in the dark.
    p.FillCircle(head + Vec2{-5.0f, -12.5f}, 1.6f, Color::FromBytes(226, 214, 120));
    p.FillCircle(head + Vec2{5.0f, -12.5f}, 1.6f, Color::FromBytes(226, 214, 120));
    // Hair over the back of the scalp, thinning towards the brow; a wound where it is gone.
    if (h.hairCover > 0) {
        const int tufts = static_cast<int>(40 * h.hairCover);
        for (int i = 0; i < tufts; ++i) {
            const float a = rng.Range(0.0f, 2.0f * eng::kPi);
            const float r = std::sqrt(rng.Range(0.0f, 1.0f)) * 12.5f;
            Vec2 at = head + Vec2{std::cos(a) * r, std::sin(a) * r * 1.1f + 3.0f};
            if (at.y < head.y - 6.0f + (1.0f - h.hairCover) * 10.0f) continue;  // the hairline
            p.FillEllipse(at, rng.Range(2.0f, 3.5f), rng.Range(2.0f, 4.0f), Shade(h.hair, rng.Range(0.8f, 1.15f)));
        }
    }
    const Vec2 wound = head + Vec2{rng.Range(-6.0f, 6.0f), rng.Range(-2.0f, 6.0f)};
    p.FillEllipse(wound, rng.Range(2.5f, 4.0f), rng.Range(2.0f, 3.0f), Color::FromBytes(96, 22, 18));
    p.FillEllipse(wound, 1.2f, 1.0f, Color::FromBytes(50, 8, 6));

    Mottle(img, static_cast<std::uint32_t>(h.seed * 5), 7.0f, 0.16f);
    Finish(img);
    return img;
}

}  // namespace

std::string ZombieArt::HandRegion(int look) { return "zombieHands" + std::to_string(look); }
std::string ZombieArt::HeadRegion(int look) { return "zombieHead" + std::to_string(look); }

eng::art::AtlasRecipe ZombieArt::Recipe() {
    eng::art::AtlasRecipe r(kAtlasSize);
    for (int i = 0; i < kHandLooks; ++i) r.Add(HandRegion(i), kSize, kSize, [i] { return Hands(i); });
    for (int i = 0; i < kHeadLooks; ++i) r.Add(HeadRegion(i), kSize, kSize, [i] { return Head(i); });
    return r;
}

eng::art::AtlasRecipe& ZombieArt::Ahead() {
    static eng::art::AtlasRecipe recipe = Recipe();
    return recipe;
}

eng::art::Atlas ZombieArt::Paint() {
    eng::art::AtlasRecipe recipe = Recipe();
    return Pack(recipe);
}

eng::art::Atlas ZombieArt::Pack(eng::art::AtlasRecipe& recipe) {
    std::string error;
    std::optional<eng::art::Atlas> atlas = recipe.Build(error);
    if (!error.empty()) eng::Log::Error("zombie art: " + error);
    return atlas ? std::move(*atlas) : eng::art::Atlas{};
}

const ZombieArt& ZombieArt::Get() {
    static const ZombieArt art = [] {
        ZombieArt a;
        std::string error;
        std::optional<eng::art::AtlasLayout> layout = Ahead().Layout(error);
        if (!layout) {
            eng::Log::Error("zombie art: " + error);
            layout.emplace();
        }
        static_cast<eng::art::AtlasLayout&>(a.atlas_) = *layout;
        // Packed when first drawn, as no zombie shows on the first screen.
        a.texture_ = eng::Texture::CreateLazy(layout->size, layout->size, [] { return Pack(Ahead()).image; }, "zombies");
        return a;
    }();
    return art;
}

std::shared_ptr<eng::Sprite> ZombieArt::Region(const std::string& name) const {
    return eng::Sprite::FromAtlas(texture_, atlas_, name, {0.5f, 0.5f}, static_cast<float>(kPixelsPerUnit));
}

std::vector<std::shared_ptr<eng::Sprite>> ZombieArt::HandSprites() const {
    std::vector<std::shared_ptr<eng::Sprite>> out;
    for (int i = 0; i < kHandLooks; ++i)
        if (auto s = Region(HandRegion(i))) out.push_back(std::move(s));
    return out;
}

std::vector<std::shared_ptr<eng::Sprite>> ZombieArt::HeadSprites() const {
    std::vector<std::shared_ptr<eng::Sprite>> out;
    for (int i = 0; i < kHeadLooks; ++i)
        if (auto s = Region(HeadRegion(i))) out.push_back(std::move(s));
    return out;
}

}  // namespace scene
