// Pixel access and compositing of CPU pictures.
#include "engine/render/art/Image.h"

#include <algorithm>
#include <array>

namespace eng::art {
namespace {
// Rounds half away from zero like std::lround, without the library call that used to
// dominate painting: in double, x + 0.5 is exact for every float x in [0, 255], so
// truncating it gives the same byte (checked against lround for every float in [0, 1]).
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(Clamp01(v) * 255.0f) + 0.5));
}

// b / 255.0f for every byte b, the very same floats, read instead of divided per pixel.
// Built at compile time, so pictures painted by other static initialisers see it too.
constexpr std::array<float, 256> kUnit = [] {
    std::array<float, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = b / 255.0f;
    return t;
}();
}  // namespace

static_assert(sizeof(Rgba8) == 4, "pixels are uploaded as packed RGBA bytes");

Rgba8 Rgba8::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Image::Image(int width, int height, Rgba8 fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

void Image::Blend(int x, int y, Color c, float coverage) {
    if (!Contains(x, y)) return;
    float sa = Clamp01(c.a * coverage);
    if (sa <= 0.0f) return;
    Rgba8& d = pixels_[static_cast<size_t>(y) * width_ + x];
    // An opaque source hides what is under it; the general formula below gives exactly
    // the source's bytes then, so skip it (most pixels of a filled shape land here).
    if (sa >= 1.0f) {
        d = {ToByte(c.r), ToByte(c.g), ToByte(c.b), 255};
        return;
    }
    // Equal floats give equal bytes here (even 0 and -0), so == is a safe key.
    BlendMemo& m = memo_;
    if (m.valid && m.dst == d && m.alpha == sa && m.r == c.r && m.g == c.g && m.b == c.b) {
        d = m.out;
        return;
    }
    m = {true, d, {}, c.r, c.g, c.b, sa};
    float da = kUnit[d.a];
    float oa = sa + da * (1.0f - sa);
    auto mix = [&](float s, std::uint8_t dst) {
        return (s * sa + kUnit[dst] * da * (1.0f - sa)) / oa;
    };
    d = {ToByte(mix(c.r, d.r)), ToByte(mix(c.g, d.g)), ToByte(mix(c.b, d.b)), ToByte(oa)};
    m.out = d;
}

void Image::Scale(int x, int y, float factor) {
    if (!Contains(x, y)) return;
    Rgba8& d = pixels_[static_cast<size_t>(y) * width_ + x];
    auto s = [&](std::uint8_t v) { return ToByte(kUnit[v] * factor); };
    d = {s(d.r), s(d.g), s(d.b), d.a};
}

void Image::Copy(const Image& src, int dx, int dy) {
    // A row at a time, clipped to this picture: an atlas copies megapixels at the start.
    const int x0 = std::max(0, -dx), x1 = std::min(src.width(), width_ - dx);
    if (x0 >= x1) return;
    for (int y = std::max(0, -dy); y < std::min(src.height(), height_ - dy); ++y) {
        const Rgba8* from = &src.pixels_[static_cast<size_t>(y) * src.width_ + x0];
        std::copy(from, from + (x1 - x0), &pixels_[static_cast<size_t>(dy + y) * width_ + dx + x0]);
    }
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
