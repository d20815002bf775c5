// Pixel access and compositing of CPU pictures.
#include "engine/render/art/Image.h"

#include <algorithm>

namespace eng::art {
namespace {
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
}  // namespace

static_assert(sizeof(Rgba8) == 4, "pixels are uploaded as packed RGBA bytes");

Rgba8 Rgba8::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Image::Image(int width, int height, Rgba8 fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

Rgba8 Image::At(int x, int y) const {
    return Contains(x, y) ? pixels_[static_cast<size_t>(y) * width_ + x] : Rgba8{};
}

void Image::Set(int x, int y, Rgba8 p) {
    if (Contains(x, y)) pixels_[static_cast<size_t>(y) * width_ + x] = p;
}

void Image::Blend(int x, int y, Color c, float coverage) {
    if (!Contains(x, y)) return;
    float sa = Clamp01(c.a * coverage);
    if (sa <= 0.0f) return;
    Rgba8& d = pixels_[static_cast<size_t>(y) * width_ + x];
    float da = d.a / 255.0f;
    float oa = sa + da * (1.0f - sa);
    auto mix = [&](float s, std::uint8_t dst) {
        return (s * sa + dst / 255.0f * da * (1.0f - sa)) / oa;
    };
    d = {ToByte(mix(c.r, d.r)), ToByte(mix(c.g, d.g)), ToByte(mix(c.b, d.b)), ToByte(oa)};
}

void Image::Scale(int x, int y, float factor) {
    if (!Contains(x, y)) return;
    Rgba8& d = pixels_[static_cast<size_t>(y) * width_ + x];
    auto s = [&](std::uint8_t v) { return ToByte(v / 255.0f * factor); };
    d = {s(d.r), s(d.g), s(d.b), d.a};
}

void Image::Copy(const Image& src, int dx, int dy) {
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) Set(dx + x, dy + y, src.At(x, y));
}

void Image::Draw(const Image& src, int dx, int dy) {
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) Blend(dx + x, dy + y, src.At(x, y).ToColor());
}

Image Image::Crop(int x, int y, int w, int h) const {
    Image out(w, h);
    for (int j = 0; j < out.height(); ++j)
        for (int i = 0; i < out.width(); ++i) out.Set(i, j, At(x + i, y + j));
    return out;
}

}  // namespace eng::art
