// How wide a line of text is drawn: the font back end answers, an estimate stands in.
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/text/TextItemizer.h"

namespace eng {

class UITextMetrics {
public:
    virtual ~UITextMetrics() = default;
    // The advance width of one line (no line breaks) at `size`, in the units of `size`.
    virtual float LineWidth(std::string_view utf8, FontFace face, float size) const = 0;

    // The metrics labels use. Without a font back end (headless tests) an estimate
    // answers: half an em for most letters, a full em for CJK, a third for spaces.
    static const UITextMetrics& Get();
    static void Set(std::shared_ptr<const UITextMetrics> metrics);
    static float EstimateLineWidth(std::string_view utf8, float size);
};

}  // namespace eng
