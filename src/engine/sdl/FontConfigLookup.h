// Asks fontconfig for a font file by pattern, as the font locator's system lookup.
#pragma once

#include <optional>
#include <string>

namespace eng {

class FontConfigLookup {
public:
    // A pattern such as "DejaVu Sans:bold" or "WenQuanYi Micro Hei:lang=zh-cn". With a
    // language in the pattern, only a font that covers it is accepted, so Chinese text
    // never falls to a Latin font with empty boxes.
    static std::optional<std::string> Find(const std::string& pattern);
    // Installs Find into FontLocator.
    static void Install();
};

}  // namespace eng
