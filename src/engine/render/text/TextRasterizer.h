// The font back end's one job: turn itemized lines into a picture of white glyphs.
#pragma once

#include <optional>
#include <vector>

#include "engine/render/art/Image.h"
#include "engine/render/text/TextItemizer.h"

namespace eng {

enum class TextAlignment { Left, Center, Right };

struct TextStyle {
    int pixelSize = 48;                // em size the glyphs are drawn at, in pixels
    TextAlignment alignment = TextAlignment::Left;
    float lineSpacing = 1.0f;          // factor on the font's own line distance
    bool operator==(const TextStyle&) const = default;
};

// Glyphs are white with coverage in alpha, so that one picture serves every colour and
// fade of the text. Lines are stacked top-down, each aligned within the widest.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    // Nothing when no font is available (already logged) or the text is empty.
    virtual std::optional<art::Image> Rasterize(const std::vector<TextLine>& lines, const TextStyle& style) = 0;
};

}  // namespace eng
