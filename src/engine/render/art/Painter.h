// Draws fills, gradients, noise and anti-aliased shapes into a CPU picture.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/art/ArtRandom.h"
#include "engine/render/art/Image.h"
#include "engine/render/art/ValueNoise.h"

namespace eng::art {

// Coordinates are pixels from the top-left corner, x right and y down; pixel (i, j)
// covers [i, i + 1) x [j, j + 1), so its centre is (i + 0.5, j + 0.5). Every operation
// blends over what is there (source-over) except Clear. Shape edges are anti-aliased
// over about one pixel.
class Painter {
public:
    explicit Painter(Image& target) : img_(target) {}

    // Overwrites every pixel.
    void Clear(Color c);

    void FillRect(float x, float y, float w, float h, Color c);
    void FillRoundedRect(float x, float y, float w, float h, float radius, Color c);
    void FillCircle(Vec2 centre, float radius, Color c);
    void FillEllipse(Vec2 centre, float rx, float ry, Color c);
    // Any simple or self-crossing polygon, filled by the even-odd rule.
    void FillPolygon(const std::vector<Vec2>& points, Color c);
    // A line with round caps.
    void StrokeLine(Vec2 a, Vec2 b, float width, Color c);
    void StrokeCircle(Vec2 centre, float radius, float width, Color c);

    // Over the whole picture: colour `a` at `from`, `b` at `to`, held beyond the ends.
    void LinearGradient(Vec2 from, Vec2 to, Color a, Color b);
    // `inner` at the centre to `outer` at `radius` and beyond.
    void RadialGradient(Vec2 centre, float radius, Color inner, Color outer);
    // Fractal noise mapped from `low` to `high`; `cellPixels` is the size of a noise
    // cell in pixels. Blends over, so translucent colours give a mottled wash.
    void NoiseFill(const ValueNoise& noise, float cellPixels, int octaves, Color low, Color high);
    // `count` small round dots at random places, radius in [minRadius, maxRadius].
    void Speckle(ArtRandom& rng, int count, float minRadius, float maxRadius, Color c);

private:
    // Calls fn(x, y) -> signed distance (negative inside) for every pixel of the box
    // and blends by the resulting coverage.
    template <class Fn>
    void FillByDistance(float x0, float y0, float x1, float y1, Color c, Fn&& distance);

    Image& img_;
};

}  // namespace eng::art
