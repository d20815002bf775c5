// Text metrics measured by drawing the text with the font back end, remembered per text.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "engine/render/text/TextRasterizer.h"
#include "engine/ui/UITextMetrics.h"

namespace eng {

// The rasterizer must outlive these metrics; the UI system installs them while a
// drawing device with fonts exists and takes them back before it goes.
class UIRasterMetrics : public UITextMetrics {
public:
    explicit UIRasterMetrics(TextRasterizer& rasterizer) : rasterizer_(rasterizer) {}
    float LineWidth(std::string_view utf8, FontFace face, float size) const override;

    // Remembered widths before the memory starts over.
    static constexpr size_t kMaxRemembered = 4096;  // a few screens of labels, a few hundred kB

private:
    TextRasterizer& rasterizer_;
    mutable std::map<std::tuple<std::string, int, int>, float> widths_;
};

}  // namespace eng
