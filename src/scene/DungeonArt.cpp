// Recipes of the dungeon pictures: flagstones, planks, sandstone, walls, shadows, doors.
#include "scene/DungeonArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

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

constexpr int kCell = DungeonArt::kPixelsPerUnit;
// A wall's top and face pictures: one cell long, a quarter cell across, which leaves
// room for the block courses the walls show.
constexpr int kBandLength = kCell;
constexpr int kBandWidth = 32;
constexpr int kShadowSize = 32;
constexpr int kPillarSize = 32;

Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The colours of one look. Each look keeps one hue family so the three tell apart at a
// glance, even in the warm light of a torch: stone cold grey-blue, wood warm brown,
// sand pale yellow.
struct Look {
    const char* name;
    std::uint64_t seed;
    Color mortar;      // floor seams
    Color floorLow;    // floor noise, dark end
    Color floorHigh;   // floor noise, light end
    Color wallLow;     // wall top noise, dark end
    Color wallHigh;    // wall top noise, light end
    Color wallSeam;    // joints between wall blocks or boards
    Color faceTop;     // the wall's face just under its top
    Color faceBottom;  // the face where it meets the floor
    Color frame;       // door frames
};

// clang-format off
const Look kLooks[] = {
    // Floors sit darker and calmer than the wall tops, so that walls stand out as raised.
    // name     seed  mortar                          floor low / high                                               wall low / high                                                wall seam                      face top / bottom                                             door frame
    {"stone", 101, Color::FromBytes(50, 56, 68),   Color::FromBytes(68, 78, 96),   Color::FromBytes(100, 112, 134), Color::FromBytes(120, 126, 140), Color::FromBytes(166, 172, 186), Color::FromBytes(24, 26, 32), Color::FromBytes(86, 90, 104),  Color::FromBytes(40, 42, 52),  Color::FromBytes(150, 154, 168)},
    {"wood",  202, Color::FromBytes(48, 28, 14),   Color::FromBytes(102, 62, 32),  Color::FromBytes(140, 92, 52),   Color::FromBytes(150, 104, 60),  Color::FromBytes(200, 152, 96),  Color::FromBytes(38, 20, 8),  Color::FromBytes(96, 60, 32),  Color::FromBytes(46, 26, 12),  Color::FromBytes(176, 126, 74)},
    {"sand",  303, Color::FromBytes(170, 142, 98), Color::FromBytes(196, 172, 126), Color::FromBytes(226, 206, 160), Color::FromBytes(204, 156, 96),  Color::FromBytes(240, 200, 138), Color::FromBytes(104, 72, 38), Color::FromBytes(176, 130, 76), Color::FromBytes(116, 82, 44), Color::FromBytes(244, 220, 170)},
};
// clang-format on

// One stone, plank or block: a noisy fill with relief, seams darkened at its border.
Image Piece(int w, int h, const Look& look, Color low, Color high, ArtRandom& rng, float relief, float seam) {
    Image piece(w, h, eng::art::Rgba8::From(low));
    Painter p(piece);
    // Each piece its own shade, so that a floor reads as many stones, not one texture.
    float tint = rng.Range(0.82f, 1.12f);
    ValueNoise noise(rng.NextU32());
    p.NoiseFill(noise, 14.0f, 4, Shade(low, tint), Shade(high, tint));
    ValueNoise bumps(rng.NextU32());
    Shading::Relief(piece, bumps, 10.0f, 3, relief);
    Shading::EdgeDarken(piece, 5.0f, seam);
    return piece;
}

// Flagstones: two courses of irregular slabs, seams along the cell border so that any two
// floor pictures join.
Image StoneFloor(const Look& look, ArtRandom rng) {
    Image img(kCell, kCell, eng::art::Rgba8::From(look.mortar));
    const int gap = 2;
    int split = rng.Range(50, 78);
    int rows[3] = {0, split, kCell};
    for (int r = 0; r < 2; ++r) {
        int x = 0;
        int cut = rng.Range(38, 90);
        std::vector<int> xs = {0, cut, kCell};
        if (rng.Chance(0.5f) && cut < 70) xs.insert(xs.begin() + 2, cut + rng.Range(28, 50));
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            x = xs[i];
            int w = xs[i + 1] - x - gap;
            int h = rows[r + 1] - rows[r] - gap;
            Image slab = Piece(w, h, look, look.floorLow, look.floorHigh, rng, 0.3f, 0.3f);
            // A few cracks and pits, worn into old stone.
            Painter sp(slab);
            if (rng.Chance(0.4f)) {
                Vec2 a{rng.Range(0.0f, float(w)), rng.Range(0.0f, float(h))};
                Vec2 b = a + Vec2{rng.Range(-20.0f, 20.0f), rng.Range(-20.0f, 20.0f)};
                sp.StrokeLine(a, b, 1.2f, Shade(look.mortar, 1.0f) * Color(1, 1, 1, 0.7f));
            }
            sp.Speckle(rng, 6, 0.6f, 1.4f, Color(0, 0, 0, 0.25f));
            img.Copy(slab, x + gap / 2, rows[r] + gap / 2);
        }
    }
    return img;
}

// Planks: four boards across the cell, their butt joints staggered, with grain and nails.
Image WoodFloor(const Look& look, ArtRandom rng) {
    Image img(kCell, kCell, eng::art::Rgba8::From(look.mortar));
    const int boards = 4;
    const int bh = kCell / boards;
    for (int b = 0; b < boards; ++b) {
        int joint = rng.Range(20, 108);
        int xs[3] = {0, joint, kCell};
        for (int i = 0; i < 2; ++i) {
            int w = xs[i + 1] - xs[i] - 1;
            int h = bh - 2;
            Image plank(w, h);
            float tint = rng.Range(0.85f, 1.1f);
            ValueNoise grain(rng.NextU32());
            // Grain runs along the board: noise stretched forty times along x.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    float n = grain.Fractal(x / 40.0f, y / 2.5f, 3);
                    float ring = 0.5f + 0.5f * std::sin(n * 18.0f);
                    Color c = Mix(look.floorLow, look.floorHigh, 0.25f + 0.5f * n + 0.25f * ring);
                    plank.Set(x, y, eng::art::Rgba8::From(Shade(c, tint)));
                }
            Shading::EdgeDarken(plank, 3.0f, 0.5f);
            Painter pp(plank);
            // Two nails at each end of a board.
            for (float nx : {4.0f, float(w) - 5.0f}) {
                pp.FillCircle({nx, h * 0.3f}, 1.3f, Color(0.12f, 0.1f, 0.09f, 0.9f));
                pp.FillCircle({nx, h * 0.7f}, 1.3f, Color(0.12f, 0.1f, 0.09f, 0.9f));
            }
            if (rng.Chance(0.3f)) pp.FillEllipse({rng.Range(10.0f, w - 10.0f), h * 0.5f}, 3.5f, 2.0f, Shade(look.floorLow, 0.6f));
            img.Copy(plank, xs[i] + (i == 0 ? 0 : 1), b * bh + 1);
        }
    }
    return img;
}

// Sandstone: four big square slabs with soft joints, layered like the rock, with drifts
// of sand in the joints.
Image SandFloor(const Look& look, ArtRandom rng) {
    Image img(kCell, kCell, eng::art::Rgba8::From(look.mortar));
    const int half = kCell / 2;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            int w = half - 3, h = half - 3;
            Image slab(w, h);
            float tint = rng.Range(0.93f, 1.05f);
            ValueNoise strata(rng.NextU32());
            float tilt = rng.Range(-0.3f, 0.3f);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    float n = strata.Fractal(x / 30.0f, (y + x * tilt) / 4.0f, 3);
                    Color col = Mix(look.floorLow, look.floorHigh, 0.3f + 0.7f * n);
                    slab.Set(x, y, eng::art::Rgba8::From(Shade(col, tint)));
                }
            ValueNoise bumps(rng.NextU32());
            Shading::Relief(slab, bumps, 12.0f, 3, 0.2f);
            Shading::EdgeDarken(slab, 4.0f, 0.25f);
            Painter sp(slab);
            sp.Speckle(rng, 14, 0.5f, 1.1f, Color(0.55f, 0.42f, 0.25f, 0.35f));
            img.Copy(slab, c * half + 1, r * half + 1);
        }
    Painter p(img);
    p.Speckle(rng, 30, 0.6f, 1.6f, Mix(look.floorHigh, look.mortar, 0.4f) * Color(1, 1, 1, 0.8f));
    return img;
}

// The top of a whole wall, seen from above, one cell long: rows run across the wall from
// its north edge (row 0) to its south edge. A dark outline on both edges, a lit rim on
// the north edge (the light comes from the upper left), blocks (stone, sand) or a timber
// beam with iron straps (wood) in between.
Image WallTop(const Look& look, int type, ArtRandom rng) {
    Image img(kBandLength, kBandWidth, eng::art::Rgba8::From(look.wallSeam));
    const int edge = 2;  // pixels of outline on each side
    const int inner = kBandWidth - 2 * edge;
    if (type == 1) {
        Image beam = Piece(kBandLength, inner, look, look.wallLow, look.wallHigh, rng, 0.2f, 0.0f);
        ValueNoise grain(rng.NextU32());
        for (int y = 0; y < beam.height(); ++y)
            for (int x = 0; x < beam.width(); ++x) {
                float n = grain.Fractal(x / 40.0f, y / 1.8f, 3);
                beam.Scale(x, y, 0.82f + 0.3f * n);
            }
        Painter bp(beam);
        // Iron straps across the beam, a rivet on each.
        for (float sx : {28.0f, 92.0f}) {
            bp.FillRect(sx, 0, 7, float(beam.height()), Color::FromBytes(46, 44, 44));
            bp.FillRect(sx, 0, 2, float(beam.height()), Color::FromBytes(90, 88, 86));
            bp.FillCircle({sx + 3.5f, beam.height() * 0.5f}, 1.8f, Color::FromBytes(150, 146, 140));
        }
        img.Copy(beam, 0, edge);
    } else {
        // Two courses of blocks, the joints of one half a block from the other's.
        const int ch = inner / 2;
        for (int c = 0; c < 2; ++c) {
            int x = c == 0 ? 0 : -rng.Range(14, 26);
            while (x < kBandLength) {
                int w = rng.Range(30, 46);
                Image block = Piece(w - 2, ch - 1, look, look.wallLow, look.wallHigh, rng, 0.35f, 0.25f);
                Shading::Bevel(block, 2, 0.18f);
                img.Copy(block, x + 1, edge + c * ch + (c == 0 ? 0 : 1));
                x += w;
            }
        }
    }
    // The lit north rim and the shaded south edge give the top its height.
    for (int x = 0; x < kBandLength; ++x) {
        for (int y = edge; y < edge + 3; ++y) img.Scale(x, y, 1.25f - 0.07f * (y - edge));
        for (int y = kBandWidth - edge - 3; y < kBandWidth - edge; ++y) img.Scale(x, y, 0.8f);
    }
    return img;
}

// The south face of a wall: a lit lip where it meets the top, then darker towards the
// floor, with the joints of its blocks or boards running down.
Image WallFace(const Look& look, int type, ArtRandom rng) {
    Image img(kBandLength, kBandWidth);
    for (int y = 0; y < kBandWidth; ++y) {
        float t = y / float(kBandWidth - 1);
        Color c = Mix(look.faceTop, look.faceBottom, t);
        for (int x = 0; x < kBandLength; ++x) img.Set(x, y, eng::art::Rgba8::From(c));
    }
    ValueNoise noise(rng.NextU32());
    Painter p(img);
    p.NoiseFill(noise, 8.0f, 3, Color(0, 0, 0, 0.0f), Color(0, 0, 0, 0.25f));
    // Joints: boards for timber, blocks for stone and sand.
    int x = rng.Range(4, 20);
    while (x < kBandLength) {
        p.FillRect(float(x), 0, 1.5f, float(kBandWidth), Shade(look.faceBottom, 0.6f) * Color(1, 1, 1, 0.9f));
        x += type == 1 ? rng.Range(14, 20) : rng.Range(28, 44);
    }
    if (type != 1) p.FillRect(0, kBandWidth * 0.5f, float(kBandLength), 1.5f, Shade(look.faceBottom, 0.6f));
    p.FillRect(0, 0, float(kBandLength), 2, Shade(look.faceTop, 1.35f));
    return img;
}

// The same top picture for walls that run up and down: turned so that its lit rim faces
// west, towards the light.
Image WallSide(const Image& top) {
    Image img(top.width(), top.height());
    for (int y = 0; y < top.height(); ++y)
        for (int x = 0; x < top.width(); ++x) img.Set(x, top.height() - 1 - y, top.At(x, y));
    return img;
}

Image ShadowPicture() {
    Image img(kShadowSize, kShadowSize);
    for (int y = 0; y < kShadowSize; ++y) {
        float t = y / float(kShadowSize - 1);
        float a = 0.6f * (1.0f - t) * (1.0f - t);
        for (int x = 0; x < kShadowSize; ++x) img.Set(x, y, eng::art::Rgba8::From(Color(0, 0, 0, a)));
    }
    return img;
}

Image PillarPicture(const Look& look, ArtRandom rng) {
    Image img(kPillarSize, kPillarSize, eng::art::Rgba8::From(look.wallSeam));
    Image cap = Piece(kPillarSize - 4, kPillarSize - 4, look, look.wallLow, look.wallHigh, rng, 0.3f, 0.0f);
    img.Copy(cap, 2, 2);
    for (int i = 2; i < kPillarSize - 2; ++i)
        for (int k = 2; k < 5; ++k) {
            img.Scale(i, k, 1.2f);
            img.Scale(k, i, 1.15f);
            img.Scale(i, kPillarSize - 1 - k, 0.82f);
        }
    return img;
}

// An arrow of three chevrons on the floor pointing along `dir` (picture axes, y down).
void Chevrons(Painter& p, Vec2 from, Vec2 dir, Color c) {
    Vec2 side{-dir.y, dir.x};
    for (int i = 0; i < 3; ++i) {
        Vec2 tip = from + dir * (12.0f * i + 10.0f);
        p.StrokeLine(tip - dir * 8 + side * 9, tip, 4.0f, c);
        p.StrokeLine(tip - dir * 8 - side * 9, tip, 4.0f, c);
    }
}

// A doorway through the wall on the top side of the picture, with a flight of steps in
// it. `in` draws the way in: steps up to the bright outside, warm light spilling onto
// the floor, arrows into the maze. Otherwise the way out: steps down into the dark under
// a green glow, arrows towards the door. The exit's picture is shown turned half round.
Image DoorPicture(const Look& look, int type, bool in, ArtRandom rng) {
    Image img(kCell, kCell);
    Painter p(img);
    const float cx = kCell * 0.5f;
    const float doorW = 62, frameW = 10, depth = 38;
    const Color glow = in ? Color(1.0f, 0.84f, 0.5f, 1) : Color(0.35f, 1.0f, 0.5f, 1);
    // Light on the floor in front of the doorway.
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            float dx = (x + 0.5f - cx) / (doorW * 0.95f);
            float dy = (y + 0.5f - depth) / (kCell * 0.7f);
            if (dy < 0) continue;
            float d = dx * dx + dy * dy;
            if (d < 1) img.Blend(x, y, glow, (in ? 0.45f : 0.35f) * (1 - d) * (1 - d));
        }
    // The frame, in the wall's own colours, standing proud of the wall.
    const Color frame = look.frame;
    p.FillRoundedRect(cx - doorW / 2 - frameW, 0, doorW + 2 * frameW, depth + 5, 3, look.wallSeam);
    p.FillRoundedRect(cx - doorW / 2 - frameW + 2, 0, doorW + 2 * frameW - 4, depth + 2, 2, frame);
    p.FillRect(cx - doorW / 2 - frameW + 2, depth - 1, doorW + 2 * frameW - 4, 3, Shade(frame, 0.7f));
    // The steps: five treads across the opening, lit from outside (in) or from below (out).
    const int steps = 5;
    const float tread = depth / steps;
    for (int s = 0; s < steps; ++s) {
        // s = 0 is the tread farthest from the maze (at the top of the picture).
        float t = s / float(steps - 1);
        Color c = in ? Mix(Color(1.0f, 0.96f, 0.84f, 1), Shade(frame, 0.75f), t)
                     : Mix(Color(0.03f, 0.06f, 0.04f, 1), Shade(frame, 0.45f), t);
        p.FillRect(cx - doorW / 2, s * tread, doorW, tread, c);
        p.FillRect(cx - doorW / 2, (s + 1) * tread - 1.5f, doorW, 1.5f, Shade(c, in ? 0.7f : 0.5f));
    }
    if (!in) {
        // A green glow rising from the bottom of the stair.
        for (int y = 0; y < int(depth); ++y)
            for (int x = int(cx - doorW / 2); x < int(cx + doorW / 2); ++x) {
                float a = 0.5f * (1 - y / depth);
                img.Blend(x, y, glow, a);
            }
    }
    // Side walls of the stairwell.
    p.FillRect(cx - doorW / 2, 0, 3, depth, Shade(frame, 0.5f));
    p.FillRect(cx + doorW / 2 - 3, 0, 3, depth, Shade(frame, 0.5f));
    if (in) {
        // The door leaf, swung open against the frame.
        const Color leaf = type == 1 ? Shade(look.wallLow, 0.8f) : Color::FromBytes(112, 72, 38);
        std::vector<Vec2> door = {{cx - doorW / 2 + 1, depth}, {cx - doorW / 2 - 5, depth + 26},
                                  {cx - doorW / 2 + 6, depth + 30}, {cx - doorW / 2 + 11, depth}};
        p.FillPolygon(door, leaf);
        p.StrokeLine(door[1], door[2], 2, Color(0.12f, 0.08f, 0.04f, 0.9f));
        p.FillCircle({cx - doorW / 2 + 4, depth + 16}, 1.6f, Color::FromBytes(200, 170, 90));
    }
    // Worn arrows in the floor: into the maze from the way in, towards the way out.
    const Color arrow = in ? Color(1.0f, 0.88f, 0.55f, 0.75f) : Color(0.45f, 1.0f, 0.6f, 0.75f);
    if (in) Chevrons(p, {cx, depth + 16}, {0, 1}, arrow);
    else Chevrons(p, {cx, kCell - 30.0f}, {0, -1}, arrow);
    (void)rng;
    return img;
}

}  // namespace

std::string DungeonArt::FloorRegion(int variant) { return "floor" + std::to_string(variant); }

eng::art::AtlasRecipe& DungeonArt::Ahead(int type) {
    static eng::art::AtlasRecipe recipes[3] = {Recipe(0), Recipe(1), Recipe(2)};
    return recipes[std::clamp(type, 0, 2)];
}

eng::art::Atlas DungeonArt::Made(int type) { return Pack(type, Ahead(type)); }

eng::art::Image DungeonArt::Floor(int type, int variant) {
    const Look& look = kLooks[std::clamp(type, 0, 2)];
    ArtRandom rng = ArtRandom(look.seed).Fork(10 + variant);
    return type == 0 ? StoneFloor(look, rng) : type == 1 ? WoodFloor(look, rng) : SandFloor(look, rng);
}

eng::art::AtlasRecipe DungeonArt::Recipe(int type) {
    // Each piece forks its own generator from the look's seed, so none depends on the
    // order the workers paint them in.
    const Look& look = kLooks[std::clamp(type, 0, 2)];
    eng::art::AtlasRecipe r(kAtlasSize);
    for (int v = 0; v < kFloorVariants; ++v) r.Add(FloorRegion(v), kCell, kCell, [type, v] { return Floor(type, v); });
    // The side is made from a top of its own, so neither piece waits for the other.
    r.Add(kWallSide, kBandLength, kBandWidth,
          [&look, type] { return WallSide(WallTop(look, type, ArtRandom(look.seed).Fork(20))); });
    r.Add(kWallTop, kBandLength, kBandWidth, [&look, type] { return WallTop(look, type, ArtRandom(look.seed).Fork(20)); });
    r.Add(kWallFace, kBandLength, kBandWidth, [&look, type] { return WallFace(look, type, ArtRandom(look.seed).Fork(21)); });
    r.Add(kShadow, kShadowSize, kShadowSize, [] { return ShadowPicture(); });
    r.Add(kPillar, kPillarSize, kPillarSize, [&look] { return PillarPicture(look, ArtRandom(look.seed).Fork(22)); });
    r.Add(kEntrance, kCell, kCell, [&look, type] { return DoorPicture(look, type, true, ArtRandom(look.seed).Fork(23)); });
    r.Add(kExit, kCell, kCell, [&look, type] { return DoorPicture(look, type, false, ArtRandom(look.seed).Fork(24)); });
    return r;
}

eng::art::Atlas DungeonArt::Paint(int type) {
    eng::art::AtlasRecipe recipe = Recipe(type);
    return Pack(type, recipe);
}

eng::art::Atlas DungeonArt::Pack(int type, eng::art::AtlasRecipe& recipe) {
    std::string error;
    std::optional<eng::art::Atlas> atlas = recipe.Build(error);
    if (!error.empty()) eng::Log::Error(std::string("dungeon art ") + kLooks[std::clamp(type, 0, 2)].name + ": " + error);
    return atlas ? std::move(*atlas) : eng::art::Atlas{};
}

eng::art::AtlasLayout DungeonArt::Layout() {
    std::string error;
    std::optional<eng::art::AtlasLayout> layout = Ahead(0).Layout(error);
    if (!layout) {
        eng::Log::Error("dungeon art: " + error);
        return {};
    }
    return *layout;
}

void DungeonArt::RegionUv(const eng::art::AtlasLayout& atlas, const std::string& region, eng::Vec2& uvMin,
                          eng::Vec2& uvMax) {
    const eng::art::AtlasRegion* r = atlas.Find(region);
    if (!r || atlas.size <= 0) {
        uvMin = uvMax = {0, 0};
        return;
    }
    // A quarter texel in from the edges, so that filtering stays inside the region.
    const float w = float(atlas.size), h = float(atlas.size);
    uvMin = {(r->x + 0.25f) / w, 1.0f - (r->y + r->h - 0.25f) / h};
    uvMax = {(r->x + r->w - 0.25f) / w, 1.0f - (r->y + 0.25f) / h};
}

}  // namespace scene
