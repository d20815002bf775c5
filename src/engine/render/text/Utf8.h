// UTF-8 to code points and back; damaged bytes become U+FFFD instead of failing.
#pragma once

#include <string>
#include <string_view>

namespace eng {

class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // Overlong forms, surrogates, stray continuation bytes and truncated sequences each
    // give one U+FFFD, and decoding goes on with the next byte.
    static std::u32string Decode(std::string_view text);
    static std::string Encode(std::u32string_view codes);
    static void Append(std::string& out, char32_t code);
    // Length in UTF-16 code units, the unit the game's texts are measured in.
    static size_t Utf16Length(std::string_view text);
};

}  // namespace eng
