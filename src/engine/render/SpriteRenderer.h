// Draws a sprite at its object's transform, tinted, optionally flipped.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/AnimatedVisual.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace eng {

class SpriteRenderer : public Renderer, public AnimatedVisual {
    TW_COMPONENT(SpriteRenderer)
public:
    std::shared_ptr<Sprite> sprite;  // none: draws nothing
    Color color = Color::White();    // multiplies the sprite; alpha fades it
    bool flipX = false, flipY = false;
    BlendMode blend = BlendMode::Alpha;
    // Looks an animation may switch between (entry i by SetAnimatedFrame(i)).
    std::vector<std::shared_ptr<Sprite>> frames;

    bool WorldBounds(RenderContext& ctx, Bounds2D& out) const override;
    void Draw(RenderContext& ctx) const override;
    void Dump(nlohmann::json& out) const override;

    Color animatedColor() const override { return color; }
    void SetAnimatedColor(Color c) override { color = c; }
    bool SetAnimatedFrame(int index) override;

private:
    Bounds2D LocalBounds() const;
};

}  // namespace eng
