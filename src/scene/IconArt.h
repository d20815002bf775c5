// The game's icon, painted at any size from the game's own pictures: the key on a torch-lit stone floor.
#pragma once

#include <optional>
#include <string>

#include "engine/render/art/Image.h"

namespace scene {

class IconArt {
public:
    // What to paint: the whole icon (desktop and the launchers before adaptive icons),
    // or one of an adaptive icon's two layers, which the launcher masks and moves.
    enum class Layer { Full, Foreground, Background };
    static std::optional<Layer> LayerNamed(const std::string& name);  // "full", ...

    // Sizes the painter accepts, in pixels a side.
    static constexpr int kMinSize = 8;
    static constexpr int kMaxSize = 2048;

    // A `size` x `size` picture, the same every run; empty when the size is out of range.
    static eng::art::Image Paint(int size, Layer layer);
};

}  // namespace scene
