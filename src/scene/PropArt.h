// Pictures of the maze's props drawn in code: the torch, its flame, the loading display.
#pragma once

#include "engine/render/art/Image.h"

namespace scene {

class PropArt {
public:
    // Drawn at this many pixels per world unit, like the dungeon atlas.
    static constexpr int kPixelsPerUnit = 128;

    // An iron bracket holding a wooden torch, seen from above; the flame is an effect.
    static eng::art::Image Torch();
    // A soft round glow, white in the middle: one particle of a flame or an ember.
    static eng::art::Image Glow();
    // The loading display: a dark backdrop, the bar's track and the bar itself.
    static eng::art::Image LoadingBack();
    static eng::art::Image LoadingTrack();
    static eng::art::Image LoadingBar();
};

}  // namespace scene
