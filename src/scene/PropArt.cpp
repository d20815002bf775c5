// Recipes of the torch, flame and loading display pictures.
#include "scene/PropArt.h"

#include <cmath>

#include "engine/render/art/ArtRandom.h"
#include "engine/render/art/Painter.h"
#include "engine/render/art/Shading.h"
#include "engine/render/art/ValueNoise.h"

namespace scene {

using eng::Color;
using eng::Vec2;
using eng::art::Image;
using eng::art::Painter;
using eng::art::Shading;

Image PropArt::Torch() {
    // Later shapes paint over earlier ones, so the drawing order is the stacking order: arm, ring,
    // then the torch head over the arm's outer end.
    Image img(64, 64);
    Painter p(img);
    // The bracket: a ring on the wall and an arm out to the cup.
    p.StrokeLine({14, 50}, {32, 32}, 6, Color::FromBytes(40, 38, 36));
    p.StrokeCircle({14, 50}, 6, 3.5f, Color::FromBytes(60, 58, 54));
    // The torch head, wrapped in pitch-black cloth, glowing in its middle.
    p.FillCircle({32, 32}, 12, Color::FromBytes(96, 60, 30));
    // The discs share one centre and shrink, so each leaves a rim of the one before: radius 9.5
    // over 12 keeps 2.5 pixels of brown.
    p.FillCircle({32, 32}, 9.5f, Color::FromBytes(34, 22, 14));
    p.FillCircle({32, 32}, 6, Color::FromBytes(255, 150, 50));
    p.FillCircle({32, 32}, 3, Color::FromBytes(255, 238, 190));
    // The outline comes first, while only the torch is painted; after the shadow it would have the
    // shadow's pixels to trace as well.
    Shading::Outline(img, Color(0, 0, 0, 0.6f), 1);
    Shading::DropShadow(img, 4, 4, Color(0, 0, 0, 0.4f));
    return img;
}

Image PropArt::Glow() {
    Image img(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Sampling at pixel centres keeps the glow symmetric: columns 15 and 16 give -0.03125
            // and +0.03125.
            float dx = (x + 0.5f - 16) / 16, dy = (y + 0.5f - 16) / 16;
            float d = std::sqrt(dx * dx + dy * dy);
            // Halfway out, alpha is 0.25. The cut at 1 matters in the corners, where d is about
            // 1.37 and the square would rise again to about 0.14.
            float a = d >= 1 ? 0 : (1 - d) * (1 - d);
            img.Set(x, y, eng::art::Rgba8::From(Color(1, 1, 1, a)));
        }
    return img;
}

Image PropArt::LoadingBack() {
    Image img(64, 64);
    Painter p(img);
    p.RadialGradient({32, 30}, 46, Color::FromBytes(34, 36, 50), Color::FromBytes(6, 6, 10));
    eng::art::ValueNoise noise(77, 4);
    // Black between alpha 0 and 0.25 can only darken the gradient, and the fixed seed repeats the
    // same grain.
    p.NoiseFill(noise, 16, 3, Color(0, 0, 0, 0.0f), Color(0, 0, 0, 0.25f));
    return img;
}

Image PropArt::LoadingTrack() {
    Image img(272, 40);
    Painter p(img);
    p.FillRoundedRect(0, 0, 272, 40, 12, Color::FromBytes(70, 58, 40));
    p.FillRoundedRect(4, 4, 264, 32, 9, Color::FromBytes(16, 14, 12));
    return img;
}

Image PropArt::LoadingBar() {
    Image img(256, 24);
    Painter p(img);
    Image shape(256, 24);
    Painter sp(shape);
    sp.FillRoundedRect(0, 0, 256, 24, 8, Color::White());
    // Torch colours: a warm bar, brighter along its top edge.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 256; ++x) {
            // Only the mask's alpha is used: it carries the rounded corners into the bar, while
            // the colour comes from the row.
            float a = shape.At(x, y).a / 255.0f;
            if (a <= 0) continue;
            // Dividing by 23, the last row's index, lets t run from exactly 0 to exactly 1.
            float t = y / 23.0f;
            Color c = Color::Lerp(Color::FromBytes(255, 214, 120), Color::FromBytes(196, 92, 24), t);
            img.Set(x, y, eng::art::Rgba8::From(Color(c.r, c.g, c.b, a)));
        }
    return img;
}

}  // namespace scene
