// Whole-picture effects that give drawn shapes depth: outlines, bevels, shadows, relief.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/art/Image.h"
#include "engine/render/art/ValueNoise.h"

namespace eng::art {

// Each effect reads the picture's alpha as the shape. "Opaque" means alpha >= 128.
class Shading {
public:
    // Paints `c` under the transparent pixels within `thickness` pixels of an opaque one,
    // so that a sprite reads against any floor.
    static void Outline(Image& img, Color c, int thickness);
    // A copy of the shape in `c`, moved by (dx, dy) pixels, drawn under the picture.
    static void DropShadow(Image& img, int dx, int dy, Color c);
    // Lightens opaque pixels that have empty space towards the light (up-left) within
    // `depth` pixels and darkens those with empty space away from it: a raised edge.
    static void Bevel(Image& img, int depth, float strength);
    // Lights the picture as a relief whose height is fractal noise (cells of `cellPixels`
    // pixels): a Lambert term with the light from the up-left. `strength` 0 keeps it.
    static void Relief(Image& img, const ValueNoise& noise, float cellPixels, int octaves, float strength);
    // Darkens towards the border: 1 - strength at the very edge, untouched beyond
    // `width` pixels from it. Gives flagstones and planks their seams.
    static void EdgeDarken(Image& img, float width, float strength);
    // Multiplies colour and alpha by `c`.
    static void Tint(Image& img, Color c);
};

}  // namespace eng::art
