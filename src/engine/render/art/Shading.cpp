// Outline, shadow, bevel, relief and edge effects on CPU pictures.
#include "engine/render/art/Shading.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng::art {
namespace {
// These passes change a picture in place. Outline and DropShadow paint a layer into a second
// picture, draw the original over it and move the result back, while Bevel, Relief and EdgeDarken
// only scale colours through Image::Scale. Each pass works on what the one before left, so an
// outline of opaque colour added before Bevel becomes part of the bevelled shape.
constexpr std::uint8_t kOpaque = 128;  // alpha from which a pixel counts as part of the shape

// Image::At reads transparent outside the picture, so a shape touching the border has empty space
// beyond it, and Bevel shades it there.
bool Solid(const Image& img, int x, int y) { return img.At(x, y).a >= kOpaque; }
}  // namespace

void Shading::Outline(Image& img, Color c, int thickness) {
    if (thickness <= 0) return;
    Image src = img;
    Image ring(img.width(), img.height());
    int r2 = thickness * thickness;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Soft edge pixels below the threshold are not skipped: they get the outline colour
            // underneath, so the shape's edge fades into the outline.
            if (Solid(src, x, y)) continue;
            bool near = false;
            // Searches a disc, not a square: with thickness 2, an offset of (2, 0) gives 4 and
            // counts, while (2, 1) gives 5 and does not. Both loops stop at the first hit.
            for (int dy = -thickness; dy <= thickness && !near; ++dy)
                for (int dx = -thickness; dx <= thickness && !near; ++dx)
                    near = dx * dx + dy * dy <= r2 && Solid(src, x + dx, y + dy);
            if (near) ring.Set(x, y, Rgba8::From(c));
        }
    ring.Draw(src, 0, 0);
    img = std::move(ring);
}

void Shading::DropShadow(Image& img, int dx, int dy, Color c) {
    Image out(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Looks back from the target to the source: with dx = 3, pixel 10 takes the alpha of
            // pixel 7. Soft edges keep their partial alpha in the shadow.
            std::uint8_t a = img.At(x - dx, y - dy).a;
            if (a > 0) out.Set(x, y, Rgba8::From({c.r, c.g, c.b, c.a * a / 255.0f}));
        }
    out.Draw(img, 0, 0);
    img = std::move(out);
}

void Shading::Bevel(Image& img, int depth, float strength) {
    if (depth <= 0 || strength == 0) return;
    const Image src = img;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (!Solid(src, x, y)) continue;
            float light = 0;
            for (int k = 1; k <= depth; ++k) {
                // The nearer the edge, the stronger the effect: with depth 4 the weights run 1,
                // 0.75, 0.5, 0.25. The lit side is tested first, so it wins when both sides are
                // equally near.
                float w = 1.0f - (k - 1) / static_cast<float>(depth);
                if (!Solid(src, x - k, y - k)) { light += w; break; }
                if (!Solid(src, x + k, y + k)) { light -= w; break; }
            }
            if (light != 0) img.Scale(x, y, 1.0f + light * strength);
        }
}

void Shading::Relief(Image& img, const ValueNoise& noise, float cellPixels, int octaves, float strength) {
    if (strength == 0) return;
    float inv = cellPixels > 0 ? 1.0f / cellPixels : 1.0f;
    // Heights for the picture and a one-pixel border, each painted once: the gradient
    // below reads every one of them four times.
    const int fw = img.width() + 2;
    const std::vector<float> field = noise.FractalGrid(-1, -1, fw, img.height() + 2, inv, octaves);
    // The field starts at (-1, -1), hence the + 1 on both indices; x may run from -1 to the width
    // and y from -1 to the height.
    auto h = [&](int x, int y) { return field[static_cast<size_t>(y + 1) * fw + (x + 1)]; };
    // Light from the up-left and above; y grows downwards in the picture.
    const Vec3 light = Vec3{-1, -1, 1.5f}.Normalized();
    const float flat = light.z;  // the term of a flat surface, kept as it is
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // One pixel is 1 / cellPixels of a cell, so multiplying by cellPixels keeps the slopes
            // equally steep for large and small cells.
            float gx = (h(x + 1, y) - h(x - 1, y)) * cellPixels;
            float gy = (h(x, y + 1) - h(x, y - 1)) * cellPixels;
            Vec3 n = Vec3{-gx, -gy, 1}.Normalized();
            float lambert = std::max(0.0f, Vec3::Dot(n, light));
            // `flat` is about 0.73, so level ground keeps a factor of 1; a slope facing the light
            // gains at most about 0.27 * strength.
            img.Scale(x, y, 1.0f + (lambert - flat) * strength);
        }
}

void Shading::EdgeDarken(Image& img, float width, float strength) {
    if (width <= 0 || strength == 0) return;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Measured from the pixel centre, so the outermost pixels have d = 0.5. With width 4
            // and strength 0.5 they get t = 0.125 and a factor of about 0.51.
            float d = std::min({x + 0.5f, y + 0.5f, img.width() - x - 0.5f, img.height() - y - 0.5f});
            if (d >= width) continue;
            float t = d / width;
            img.Scale(x, y, 1.0f - strength * (1.0f - t * t));
        }
}

void Shading::Tint(Image& img, Color c) {
    for (Rgba8& p : img.pixels()) {
        Color v = p.ToColor() * c;
        p = Rgba8::From(v);
    }
}

}  // namespace eng::art
