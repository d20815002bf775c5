// Keeps the picture of one text until its text, face or style changes.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/render/text/TextRasterizer.h"

namespace eng {

// Each text object holds one. Colour is not part of the key: it tints the white glyphs
// when drawn, so fading text is never drawn again.
class TextRasterCache {
public:
    // The texture for this text, drawn again only when something in the key changed
    // since the last call. Nothing for empty text or when no rasterizer or font exists.
    const Texture* Get(TextRasterizer* rasterizer, const std::string& text, FontFace face, const TextStyle& style);
    // How often Get had to draw; tests watch it.
    int rasterCount() const { return rasterCount_; }
    void Reset();

private:
    std::shared_ptr<Texture> texture_;
    std::string text_;
    FontFace face_ = FontFace::Sans;
    TextStyle style_;
    bool valid_ = false;
    int rasterCount_ = 0;
};

}  // namespace eng
