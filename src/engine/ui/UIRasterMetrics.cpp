// Measuring a line by drawing it once.
#include "engine/ui/UIRasterMetrics.h"

#include <algorithm>

namespace eng {

float UIRasterMetrics::LineWidth(std::string_view utf8, FontFace face, float size) const {
    if (utf8.empty() || size <= 0) return 0;
    const int px = std::max(1, RoundToInt(size));
    auto key = std::make_tuple(std::string(utf8), static_cast<int>(face), px);
    if (auto it = widths_.find(key); it != widths_.end()) return it->second * size / px;
    if (widths_.size() >= kMaxRemembered) widths_.clear();
    TextStyle style;
    style.pixelSize = px;
    auto image = rasterizer_.Rasterize(TextItemizer::Itemize(utf8, face), style);
    // No font for this face: fall back to the estimate rather than to nothing.
    float w = image ? static_cast<float>(image->width()) : EstimateLineWidth(utf8, static_cast<float>(px));
    widths_[key] = w;
    return w * size / px;
}

}  // namespace eng
