// Something drawn over the world after the light map, in screen pixels: the UI.
#pragma once

#include "engine/render/Renderer.h"

namespace eng {

class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    // `ctx.view` maps screen pixels (origin bottom-left, y up, as input reports them) to
    // the frame; `width` x `height` is the screen in pixels.
    virtual void DrawOverlay(RenderContext& ctx, int width, int height) = 0;
};

}  // namespace eng
