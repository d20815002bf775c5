// Breaks a label's text into lines that fit a width, by words (and between CJK characters).
#pragma once

#include <string>
#include <string_view>

#include "engine/render/text/TextItemizer.h"

namespace eng {

class UITextLayout {
public:
    // `text` with a '\n' put in place of the space before each word that would run past
    // `width` (in the units of `size`), or between two CJK characters. A single word
    // wider than the line stays whole. Existing line breaks are kept.
    static std::string Wrap(std::string_view text, FontFace face, float size, float width);
};

}  // namespace eng
