// The light map: how bright each part of the view is, from the darkness and the lights.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// One light as the map sees it, in world units.
struct LightSample {
    Vec2 position;
    float radius = 3.0f;
    Color color = Color::White();
    float intensity = 1.0f;
};

// A small picture laid over the view. Each texel holds
//   ambient + sum over lights of colour x intensity x Falloff(distance, radius),
// per channel, cut to 0..1, where ambient = (1 - darkness) x the ambient colour. The
// drawn scene is multiplied by it, so darkness 1 leaves black wherever no light reaches.
class LightMap {
public:
    // Brightness share at `distance` from a light of `radius`: 1 at the centre, falling
    // smoothly ((1 - (d/r)^2)^2) to 0 at the radius, 0 beyond.
    static float Falloff(float distance, float radius);
    // The same formula at one world point, unquantised, for tests and for game code
    // that asks how lit a place is.
    static Color ValueAt(Vec2 world, const std::vector<LightSample>& lights, float darkness,
                         Color ambient = Color::White());

    // Texel (i, j), row 0 at the top, covers the world point
    //   origin + axisX x (i + 0.5) + axisY x (j + 0.5),
    // so any orthographic view, turned or not, maps onto the texels.
    struct Frame {
        Vec2 origin;   // world point of the texel grid's top-left corner
        Vec2 axisX;    // world step of one texel to the right
        Vec2 axisY;    // world step of one texel down
    };

    // Rebuilds the map; keeps its buffers between calls, so a steady size allocates
    // nothing per frame. Only texels within a light's radius are visited for it.
    void Build(int width, int height, const Frame& frame, const std::vector<LightSample>& lights,
               float darkness, Color ambient = Color::White());

    int width() const { return width_; }
    int height() const { return height_; }
    // RGBA bytes, alpha 255, row 0 at the top.
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }
    Color At(int i, int j) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<float> sum_;          // RGB per texel
    std::vector<std::uint8_t> rgba_;
};

}  // namespace eng
