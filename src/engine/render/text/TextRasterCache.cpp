// Text pictures, drawn once per change.
#include "engine/render/text/TextRasterCache.h"

namespace eng {

// The key is compared with the last one before any drawing; Reset drops the picture and the match
// but keeps the draw count.
void TextRasterCache::Reset() {
    texture_.reset();
    valid_ = false;
}

const Texture* TextRasterCache::Get(TextRasterizer* rasterizer, const std::string& text, FontFace face,
                                    const TextStyle& style) {
    if (!rasterizer) return nullptr;
    if (valid_ && text == text_ && face == face_ && style == style_) return texture_.get();
    text_ = text;
    face_ = face;
    style_ = style;
    // Set before drawing, so a failed or empty result is remembered too and not retried until the
    // key changes.
    valid_ = true;
    texture_.reset();
    if (text.empty()) return nullptr;
    ++rasterCount_;
    auto image = rasterizer->Rasterize(TextItemizer::Itemize(text, face), style);
    if (image && !image->empty()) texture_ = Texture::Create(std::move(*image), "text", FilterMode::Bilinear);
    return texture_.get();
}

}  // namespace eng
