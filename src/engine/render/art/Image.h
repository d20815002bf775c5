// A CPU picture of 8-bit RGBA pixels that the art painters draw into.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng::art {

// One straight-alpha pixel, in memory order R, G, B, A.
struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
    static Rgba8 From(Color c);
    Color ToColor() const { return Color::FromBytes(r, g, b, a); }
};

// Row 0 is the top row, as in PNG files and texture uploads.
class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba8 fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Pixels outside the picture read as transparent black and ignore writes. Inline:
    // the painters call these for every pixel.
    Rgba8 At(int x, int y) const { return Contains(x, y) ? pixels_[static_cast<size_t>(y) * width_ + x] : Rgba8{}; }
    void Set(int x, int y, Rgba8 p) {
        if (Contains(x, y)) pixels_[static_cast<size_t>(y) * width_ + x] = p;
    }
    // Source-over blend of `c` with its alpha scaled by `coverage` (0..1).
    void Blend(int x, int y, Color c, float coverage = 1.0f);
    // Multiplies the pixel's colour channels (alpha kept) by `factor` (1 keeps it).
    void Scale(int x, int y, float factor);

    // Copies `src` with its top-left corner at (dx, dy), overwriting, clipped.
    void Copy(const Image& src, int dx, int dy);
    // Draws `src` over this picture with source-over blending, clipped.
    void Draw(const Image& src, int dx, int dy);
    // The w x h part starting at (x, y); parts outside read transparent.
    Image Crop(int x, int y, int w, int h) const;

    const std::vector<Rgba8>& pixels() const { return pixels_; }
    std::vector<Rgba8>& pixels() { return pixels_; }
    const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(pixels_.data()); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba8> pixels_;
    // The last translucent Blend, inputs and result. Flat fills and washes over a flat
    // ground blend the same colour over the same pixel value again and again, and the
    // result depends on nothing else, so it is reused instead of worked out anew.
    struct BlendMemo {
        bool valid = false;
        Rgba8 dst, out;
        float r = 0, g = 0, b = 0, alpha = 0;
    } memo_;
};

}  // namespace eng::art
