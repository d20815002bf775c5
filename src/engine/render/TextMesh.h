// World-space text: any of the game's languages, shaped, in a colour, anchored to the object.
#pragma once

#include <string>

#include "engine/core/TextHolder.h"
#include "engine/render/AnimatedVisual.h"
#include "engine/render/Renderer.h"
#include "engine/render/text/TextRasterCache.h"

namespace eng {

// Which point of the text block sits on the object's position.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

class TextMesh : public Renderer, public TextHolder, public AnimatedVisual {
    TW_COMPONENT(TextMesh)
public:
    // Latin, Cyrillic and Arabic use this face; Chinese, kana and Hangul always use the
    // CJK face, so one label can hold any language.
    FontFace font = FontFace::Sans;
    // Pixels per em the glyphs are drawn at: sharpness, not size.
    int fontSize = 48;
    // World units per em: 0.5 makes capitals about a third of a maze cell tall.
    float characterSize = 0.5f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    float lineSpacing = 1.0f;
    Color color = Color::White();
    // World units the block may take across (0: no limit). A longer text is drawn with
    // smaller characters, so a caption in any language stays on its plate.
    float maxWidth = 0;
    // A rim around the glyphs, in world units (0: none), so the text reads on any floor.
    // Its alpha follows the text's, so a fading text fades its rim too.
    float outlineWidth = 0;
    Color outlineColor = Color(0, 0, 0, 1);

    const std::string& text() const override { return text_; }
    void SetText(std::string text) override { text_ = std::move(text); }

    // The size of the text block in world units as last drawn; zero before the first
    // drawn frame or on a device without fonts.
    Vec2 size() const { return size_; }

    // Shapes the text as drawing would and returns size(); zero without fonts.
    Vec2 Measure(TextRasterizer* raster) const;
    // The share of `characterSize` the text is drawn at after fitting `maxWidth` (1: none).
    float fitScale() const { return fitScale_; }
    // The text block around the object's origin, in its own units, as last drawn.
    Bounds2D LocalBounds() const;

    bool WorldBounds(RenderContext& ctx, Bounds2D& out) const override;
    void Draw(RenderContext& ctx) const override;
    void Dump(nlohmann::json& out) const override;

    Color animatedColor() const override { return color; }
    void SetAnimatedColor(Color c) override { color = c; }

    // How often the picture of this text was drawn: once per change of text or style.
    int rasterCount() const { return cache_.rasterCount(); }

private:
    const Texture* Picture(RenderContext& ctx) const;

    std::string text_;
    mutable TextRasterCache cache_;
    mutable Vec2 size_;
    mutable float fitScale_ = 1;
};

}  // namespace eng
