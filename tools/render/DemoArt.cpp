// The demo's procedural pictures: flagstones, walls, actors and items.
#include "DemoArt.h"

#include "engine/core/Log.h"
#include "engine/render/art/ArtRandom.h"
#include "engine/render/art/Painter.h"
#include "engine/render/art/Shading.h"
#include "engine/render/art/ValueNoise.h"

namespace demo {
using namespace eng;
using namespace eng::art;

namespace {

// Grey-blue flagstones, four to a cell, with dark seams and a little relief.
Image Floor() {
    // Each stone is 30 pixels wide in a 32 pixel quarter and starts one pixel in, at 1 or 33. That
    // leaves pixels 31 and 32 as a seam, and one pixel at each outer edge, so tiles laid side by
    // side show the same two pixel seam between them.
    Image img(DemoArt::kTile, DemoArt::kTile);
    Painter p(img);
    p.Clear({0.10f, 0.11f, 0.14f, 1});
    // All four stones draw from this one sequence, so adding or reordering a draw changes the look
    // of the stones after it.
    ArtRandom rng(101);
    const int half = DemoArt::kTile / 2;
    for (int sy = 0; sy < 2; ++sy)
        for (int sx = 0; sx < 2; ++sx) {
            Image stone(half - 2, half - 2);
            Painter sp(stone);
            // One factor for all three channels varies the brightness and keeps the hue.
            float shade = rng.Range(0.85f, 1.1f);
            sp.Clear({0.34f * shade, 0.38f * shade, 0.46f * shade, 1});
            sp.NoiseFill(ValueNoise(rng.NextU32(), 4), 7.5f, 3, {0.2f, 0.22f, 0.28f, 0.5f}, {0.55f, 0.6f, 0.68f, 0.5f});
            Shading::Relief(stone, ValueNoise(rng.NextU32()), 6, 2, 0.6f);
            Shading::EdgeDarken(stone, 3, 0.45f);
            img.Copy(stone, sx * half + 1, sy * half + 1);
        }
    return img;
}

// A raised block of darker stone.
Image Wall() {
    Image img(DemoArt::kTile, DemoArt::kTile);
    Painter p(img);
    p.Clear({0.22f, 0.24f, 0.30f, 1});
    p.NoiseFill(ValueNoise(202, 8), 8, 4, {0.12f, 0.13f, 0.17f, 0.7f}, {0.36f, 0.39f, 0.46f, 0.7f});
    // Goes on after the noise so that the raised edge is shaded over the grain instead of being
    // covered by it.
    Shading::Bevel(img, 5, 0.35f);
    return img;
}

// Shapes are painted from the bottom up, later ones covering earlier ones. The hair is smaller
// than the head and sits two pixels higher, so skin shows along the lower side, the way the gun
// points. The outline comes last to follow the joined silhouette.
Image Player() {
    Image img(48, 48);
    Painter p(img);
    p.FillEllipse({24, 26}, 15, 11, {0.20f, 0.36f, 0.70f, 1});   // shoulders
    p.FillCircle({24, 24}, 8, {0.93f, 0.78f, 0.62f, 1});          // head
    p.FillCircle({24, 22}, 6, {0.40f, 0.26f, 0.14f, 1});          // hair seen from above
    p.FillRect(22, 34, 4, 12, {0.25f, 0.25f, 0.28f, 1});          // the gun, facing down
    Shading::Outline(img, {0.02f, 0.02f, 0.04f, 1}, 2);
    return img;
}

// Faces down the image like the player: hands and eyes lie below the centre. The head is painted
// after the body, and the eyes after the head, or they would be hidden.
Image Zombie() {
    Image img(48, 48);
    Painter p(img);
    p.FillEllipse({24, 24}, 14, 10, {0.30f, 0.36f, 0.22f, 1});
    p.FillCircle({12, 34}, 4, {0.45f, 0.62f, 0.35f, 1});           // hands reaching out
    p.FillCircle({36, 34}, 4, {0.45f, 0.62f, 0.35f, 1});
    p.FillCircle({24, 24}, 8, {0.50f, 0.68f, 0.40f, 1});
    p.FillCircle({21, 27}, 1.5f, {0.8f, 0.1f, 0.1f, 1});
    p.FillCircle({27, 27}, 1.5f, {0.8f, 0.1f, 0.1f, 1});
    Shading::Outline(img, {0.02f, 0.03f, 0.02f, 1}, 2);
    return img;
}

Image Coin() {
    Image img(32, 32);
    Painter p(img);
    p.FillCircle({16, 16}, 12, {0.85f, 0.65f, 0.15f, 1});
    p.StrokeCircle({16, 16}, 8.5f, 1.5f, {0.65f, 0.45f, 0.08f, 1});
    p.FillCircle({12, 12}, 3, {1, 0.95f, 0.7f, 0.8f});
    Shading::Outline(img, {0.25f, 0.15f, 0.02f, 1}, 1);
    return img;
}

// Centres stay within 12..36 and radii within 9, so the blots reach from 3 to 45 at most and are
// not cut off by the 48 pixel image.
Image Blood() {
    Image img(48, 48);
    Painter p(img);
    ArtRandom rng(303);
    for (int i = 0; i < 9; ++i)
        p.FillCircle({rng.Range(12.0f, 36.0f), rng.Range(12.0f, 36.0f)}, rng.Range(3.0f, 9.0f), {0.45f, 0.02f, 0.03f, 0.85f});
    return img;
}

Image Torch() {
    Image img(24, 48);
    Painter p(img);
    p.FillRect(9, 20, 6, 26, {0.40f, 0.25f, 0.12f, 1});
    // The flame reaches down to row 25 and so overlaps the top of the handle, which starts at row
    // 20.
    p.FillEllipse({12, 14}, 7, 11, {1.0f, 0.55f, 0.1f, 1});
    p.FillEllipse({12, 16}, 4, 7, {1.0f, 0.9f, 0.5f, 1});
    return img;
}

Image Bubble() {
    Image img(96, 40);
    Painter p(img);
    p.FillRoundedRect(2, 2, 92, 30, 10, {0.95f, 0.95f, 0.9f, 0.92f});
    // The tail starts at row 31, just inside the body that ends at 32, so no gap opens between
    // them.
    p.FillPolygon({{40, 31}, {56, 31}, {48, 39}}, {0.95f, 0.95f, 0.9f, 0.92f});
    return img;
}

}  // namespace

DemoArt::DemoArt() {
    AtlasBuilder b;
    b.Add("floor", Floor());
    b.Add("wall", Wall());
    b.Add("player", Player());
    b.Add("zombie", Zombie());
    b.Add("coin", Coin());
    b.Add("blood", Blood());
    b.Add("torch", Torch());
    b.Add("bubble", Bubble());
    std::string error;
    auto atlas = b.Build(1024, error);
    // A failed build is logged and replaced by an empty atlas, so the object can still be
    // constructed; MeshUv then returns zeros.
    if (!atlas) {
        Log::Error("demo atlas: " + error);
        atlas = Atlas{};
    }
    // The atlas is moved into the member first, and the texture is made from the member's image,
    // since the local one has been moved from.
    atlas_ = std::move(*atlas);
    texture_ = Texture::Create(atlas_.image, "demo-atlas");
}

std::shared_ptr<eng::Sprite> DemoArt::Sprite(const std::string& name) const {
    return eng::Sprite::FromAtlas(texture_, atlas_, name, {0.5f, 0.5f}, kPixelsPerUnit);
}

void DemoArt::MeshUv(const std::string& name, Vec2& uvMin, Vec2& uvMax) const {
    const AtlasRegion* r = atlas_.Find(name);
    float W = static_cast<float>(atlas_.image.width()), H = static_cast<float>(atlas_.image.height());
    // An unknown name or an empty atlas gives zero coordinates and avoids dividing by a zero size.
    if (!r || W == 0 || H == 0) {
        uvMin = uvMax = {};
        return;
    }
    // Regions count rows from the top, mesh coordinates from the bottom, so the region's lower
    // edge gives the smaller v. In a 256 x 256 atlas, a 64 x 64 region at (64, 0) becomes (0.25,
    // 0.75) to (0.5, 1).
    uvMin = {r->x / W, 1.0f - (r->y + r->h) / H};
    uvMax = {(r->x + r->w) / W, 1.0f - r->y / H};
}

}  // namespace demo
