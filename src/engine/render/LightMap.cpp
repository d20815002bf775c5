// Accumulates lights into the light map, light by light over their own texels.
#include "engine/render/LightMap.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Adds lights up in floats and cuts to bytes only at the end, so overlapping lights may pass 1 on
// the way without wrapping. Build fills sum_ with the ambient share, adds each light over the box
// of texels it can reach, then writes rgba_, which At reads back. ValueAt works out the same sum
// for one point and stores nothing; both take their distance curve from Falloff, which keeps them
// in agreement.
float LightMap::Falloff(float distance, float radius) {
    if (radius <= 0 || distance >= radius) return 0.0f;
    float t = distance / radius;
    float k = 1.0f - t * t;
    return k * k;
}

// With darkness 0.9, white ambient and one white light of intensity 1 at half its radius, Falloff
// gives (1 - 0.25)^2 = 0.5625 and each channel ends at 0.1 + 0.5625 = 0.6625. A negative intensity
// counts as 0, so a light cannot darken.
Color LightMap::ValueAt(Vec2 world, const std::vector<LightSample>& lights, float darkness, Color ambient) {
    float base = 1.0f - Clamp01(darkness);
    float r = ambient.r * base, g = ambient.g * base, b = ambient.b * base;
    for (const LightSample& l : lights) {
        float f = Falloff(Vec2::Distance(world, l.position), l.radius) * std::max(0.0f, l.intensity);
        r += l.color.r * f;
        g += l.color.g * f;
        b += l.color.b * f;
    }
    return {Clamp01(r), Clamp01(g), Clamp01(b), 1.0f};
}

void LightMap::Build(int width, int height, const Frame& fr, const std::vector<LightSample>& lights,
                     float darkness, Color ambient) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    const size_t n = static_cast<size_t>(width_) * height_;
    float base = 1.0f - Clamp01(darkness);
    // Resizing keeps old sums at a steady size, so the loop below must overwrite every texel.
    sum_.resize(n * 3);
    for (size_t i = 0; i < n; ++i) {
        sum_[i * 3] = ambient.r * base;
        sum_[i * 3 + 1] = ambient.g * base;
        sum_[i * 3 + 2] = ambient.b * base;
    }
    // Texel coordinates of a world point: the inverse of the frame's 2x2 matrix.
    float det = fr.axisX.x * fr.axisY.y - fr.axisY.x * fr.axisX.y;
    // Parallel or zero axes have no inverse; the lights are then skipped and the map holds ambient
    // light alone.
    if (std::abs(det) > 1e-12f && n > 0) {
        const float m00 = fr.axisY.y / det, m01 = -fr.axisY.x / det;
        const float m10 = -fr.axisX.y / det, m11 = fr.axisX.x / det;
        for (const LightSample& l : lights) {
            if (l.radius <= 0 || l.intensity <= 0) continue;
            Vec2 rel = l.position - fr.origin;
            float ci = m00 * rel.x + m01 * rel.y, cj = m10 * rel.x + m11 * rel.y;
            // The light's circle becomes an ellipse in texel space, and its half-width is the
            // radius times the length of the inverse's row. With axes (0.5, 0) and (0, -0.5),
            // radius 3 reaches 6 texels each way.
            float ei = l.radius * std::sqrt(m00 * m00 + m01 * m01);
            float ej = l.radius * std::sqrt(m10 * m10 + m11 * m11);
            // Clamping to the grid leaves an empty range for a light wholly outside it.
            int i0 = std::max(0, static_cast<int>(std::floor(ci - ei)));
            int i1 = std::min(width_ - 1, static_cast<int>(std::ceil(ci + ei)));
            int j0 = std::max(0, static_cast<int>(std::floor(cj - ej)));
            int j1 = std::min(height_ - 1, static_cast<int>(std::ceil(cj + ej)));
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i) {
                    Vec2 w = fr.origin + fr.axisX * (i + 0.5f) + fr.axisY * (j + 0.5f);
                    float f = Falloff(Vec2::Distance(w, l.position), l.radius) * l.intensity;
                    if (f <= 0) continue;
                    float* s = &sum_[(static_cast<size_t>(j) * width_ + i) * 3];
                    s[0] += l.color.r * f;
                    s[1] += l.color.g * f;
                    s[2] += l.color.b * f;
                }
        }
    }
    rgba_.resize(n * 4);
    for (size_t i = 0; i < n; ++i) {
        // Adding 0.5 rounds to the nearest byte: 0.6625 becomes 169.
        for (int c = 0; c < 3; ++c)
            rgba_[i * 4 + c] = static_cast<std::uint8_t>(Clamp01(sum_[i * 3 + c]) * 255.0f + 0.5f);
        rgba_[i * 4 + 3] = 255;
    }
}

Color LightMap::At(int i, int j) const {
    if (i < 0 || j < 0 || i >= width_ || j >= height_) return Color::Black();
    const std::uint8_t* p = &rgba_[(static_cast<size_t>(j) * width_ + i) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

}  // namespace eng
