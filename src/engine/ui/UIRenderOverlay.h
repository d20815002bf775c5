// Draws the UI's draw list over the world through the render system's device.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/render/RenderOverlay.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIDrawList.h"

namespace eng {

// Boxes become textured quads, clipped to their clip box by cutting the quad and its
// texture coordinates. Texts become pictures drawn once per change by the device's text
// rasterizer (wrapped to their box when asked), placed by their alignment at one pixel
// per pixel; an outline draws the picture four times in its colour, offset, first.
class UIRenderOverlay : public RenderOverlay {
public:
    // The list to draw; it must outlive the overlay's registration.
    explicit UIRenderOverlay(const UIDrawList& list) : list_(list) {}
    void DrawOverlay(RenderContext& ctx, int width, int height) override;

    // Text pictures unused for this many frames are freed.
    static constexpr long kTextKeepFrames = 120;  // two seconds at 60 fps: a closed screen's labels go
    size_t cachedTexts() const { return texts_.size(); }

private:
    void DrawQuad(RenderContext& ctx, const UIDrawCommand& c);
    void DrawText(RenderContext& ctx, const UIDrawCommand& c);
    const Texture* TextPicture(RenderContext& ctx, const UIDrawCommand& c);
    void Evict();

    using TextKey = std::tuple<std::string, int, int, int, int>;  // text, face, px, align, wrap width
    struct CachedText {
        std::shared_ptr<Texture> texture;  // none when nothing could be drawn
        long lastUsed = 0;
    };
    const UIDrawList& list_;
    std::map<TextKey, CachedText> texts_;
    long frame_ = 0;
};

}  // namespace eng
