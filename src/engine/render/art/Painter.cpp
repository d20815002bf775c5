// Shape filling by signed distance, which gives cheap, even anti-aliasing.
#include "engine/render/art/Painter.h"

#include <algorithm>
#include <cmath>

namespace eng::art {
namespace {
// Each shape here becomes a bounding box and a lambda that gives the signed distance from a pixel
// centre to the shape's edge, negative inside. FillByDistance walks the box and turns that
// distance into the coverage passed to Image::Blend. SegmentDistance serves both line strokes and
// polygon edges. Gradients and noise skip the distance step and blend one colour per pixel over
// the whole picture. The painter holds nothing but a reference to the picture, so the order of
// calls is the stacking order.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a, ap = p - a;
    float len2 = ab.SqrLength();
    float t = len2 > 0 ? std::clamp(Vec2::Dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (ap - ab * t).Length();
}
}  // namespace

template <class Fn>
void Painter::FillByDistance(float x0, float y0, float x1, float y1, Color c, Fn&& distance) {
    // Coverage reaches half a pixel past the edge, so the box grows by one pixel to keep the soft
    // rim. Clamping to the picture spares the loops the pixels that Blend would have to drop.
    int ix0 = std::max(0, static_cast<int>(std::floor(x0 - 1)));
    int iy0 = std::max(0, static_cast<int>(std::floor(y0 - 1)));
    int ix1 = std::min(img_.width() - 1, static_cast<int>(std::ceil(x1 + 1)));
    int iy1 = std::min(img_.height() - 1, static_cast<int>(std::ceil(y1 + 1)));
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            float d = distance(Vec2{x + 0.5f, y + 0.5f});
            // Coverage is 1 at d = -0.5, 0.5 on the edge and 0 at d = 0.5. With a left edge at x =
            // 10.25, pixel 10 has its centre at 10.5, so d = -0.25 and coverage is 0.75, the share
            // of the pixel inside.
            float coverage = Clamp01(0.5f - d);
            if (coverage > 0) img_.Blend(x, y, c, coverage);
        }
}

void Painter::Clear(Color c) {
    // Writes the pixels directly instead of blending, so a translucent colour replaces the old
    // alpha too.
    std::fill(img_.pixels().begin(), img_.pixels().end(), Rgba8::From(c));
}

void Painter::FillRect(float x, float y, float w, float h, Color c) {
    FillRoundedRect(x, y, w, h, 0.0f, c);
}

void Painter::FillRoundedRect(float x, float y, float w, float h, float radius, Color c) {
    if (w <= 0 || h <= 0) return;
    // Half the shorter side is the limit, so `half` below cannot go negative: a 20 x 10 box with
    // radius 8 gets 5 and becomes a capsule.
    radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    Vec2 centre{x + w * 0.5f, y + h * 0.5f};
    Vec2 half{w * 0.5f - radius, h * 0.5f - radius};
    FillByDistance(x, y, x + w, y + h, c, [&](Vec2 p) {
        Vec2 q{std::abs(p.x - centre.x) - half.x, std::abs(p.y - centre.y) - half.y};
        Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        // The shape is an inner box grown by `radius`. Outside the inner box the straight-line
        // length rounds the corners; inside it the larger of the two negative axis distances
        // counts.
        return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
    });
}

void Painter::FillCircle(Vec2 centre, float radius, Color c) {
    if (radius <= 0) return;
    FillByDistance(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius, c,
                   [&](Vec2 p) { return (p - centre).Length() - radius; });
}

void Painter::FillEllipse(Vec2 centre, float rx, float ry, Color c) {
    // Also keeps the divisions by rx and ry below from dividing by zero.
    if (rx <= 0 || ry <= 0) return;
    FillByDistance(centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry, c, [&](Vec2 p) {
        // Distance in the unit circle's space, scaled back by the smaller radius: exact
        // for circles, close enough at the edge of an ellipse for one pixel of smoothing.
        Vec2 q{(p.x - centre.x) / rx, (p.y - centre.y) / ry};
        return (q.Length() - 1.0f) * std::min(rx, ry);
    });
}

void Painter::FillPolygon(const std::vector<Vec2>& pts, Color c) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (Vec2 p : pts) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    FillByDistance(x0, y0, x1, y1, c, [&](Vec2 p) {
        float best = 1e30f;
        bool inside = false;
        // j trails i by one and starts at the last point, so the closing edge is included without
        // repeating the first point.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            Vec2 a = pts[j], b = pts[i];
            best = std::min(best, SegmentDistance(p, a, b));
            // Each edge crossed to the right of p flips `inside`, which is the even-odd rule. The
            // first test lets only edges with a.y != b.y reach the division, and its strict
            // comparison keeps a vertex level with p from being counted twice where the outline
            // passes through it.
            if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
                inside = !inside;
        }
        return inside ? -best : best;
    });
}

void Painter::StrokeLine(Vec2 a, Vec2 b, float width, Color c) {
    float r = width * 0.5f;
    if (r <= 0) return;
    FillByDistance(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
                   std::max(a.y, b.y) + r, c, [&](Vec2 p) { return SegmentDistance(p, a, b) - r; });
}

void Painter::StrokeCircle(Vec2 centre, float radius, float width, Color c) {
    float r = radius + width * 0.5f;
    if (width <= 0) return;
    // The distance is taken from the circle midway through the stroke: radius 10 and width 4 paint
    // from 8 to 12.
    FillByDistance(centre.x - r, centre.y - r, centre.x + r, centre.y + r, c,
                   [&](Vec2 p) { return std::abs((p - centre).Length() - radius) - width * 0.5f; });
}

void Painter::LinearGradient(Vec2 from, Vec2 to, Color a, Color b) {
    Vec2 axis = to - from;
    float len2 = axis.SqrLength();
    for (int y = 0; y < img_.height(); ++y)
        for (int x = 0; x < img_.width(); ++x) {
            Vec2 p{x + 0.5f, y + 0.5f};
            // Projects the pixel centre onto the axis, 0 at `from` and 1 at `to`. Equal ends would
            // divide by zero, so they give `a` everywhere.
            float t = len2 > 0 ? Vec2::Dot(p - from, axis) / len2 : 0.0f;
            img_.Blend(x, y, Color::Lerp(a, b, t));
        }
}

void Painter::RadialGradient(Vec2 centre, float radius, Color inner, Color outer) {
    for (int y = 0; y < img_.height(); ++y)
        for (int x = 0; x < img_.width(); ++x) {
            float d = (Vec2{x + 0.5f, y + 0.5f} - centre).Length();
            img_.Blend(x, y, Color::Lerp(inner, outer, radius > 0 ? d / radius : 1.0f));
        }
}

void Painter::NoiseFill(const ValueNoise& noise, float cellPixels, int octaves, Color low, Color high) {
    float inv = cellPixels > 0 ? 1.0f / cellPixels : 1.0f;
    const int w = img_.width();
    const std::vector<float> field = noise.FractalGrid(0, 0, w, img_.height(), inv, octaves);
    for (int y = 0; y < img_.height(); ++y)
        for (int x = 0; x < w; ++x)
            img_.Blend(x, y, Color::Lerp(low, high, field[static_cast<size_t>(y) * w + x]));
}

void Painter::Speckle(ArtRandom& rng, int count, float minRadius, float maxRadius, Color c) {
    for (int i = 0; i < count; ++i) {
        // Braces evaluate left to right, so x is drawn before y and the radius after both. Keep
        // that order, or the same generator state gives different dots.
        Vec2 p{rng.Range(0.0f, static_cast<float>(img_.width())), rng.Range(0.0f, static_cast<float>(img_.height()))};
        FillCircle(p, rng.Range(minRadius, maxRadius), c);
    }
}

}  // namespace eng::art
