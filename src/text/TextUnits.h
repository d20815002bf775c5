// Lengths and cuts of UTF-8 texts counted in UTF-16 units, as the name entry counts them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class TextUnits {
public:
    // UTF-16 units of `text`: two for a character beyond the basic plane, one for any
    // other character; a byte that starts no valid sequence counts as one.
    static std::size_t Count(std::string_view text);
    // The longest start of `text` of at most `units` UTF-16 units that ends on a whole
    // character, so a pair is never split.
    static std::string Cut(std::string_view text, std::size_t units);
    // `text` less its last character (empty stays empty).
    static std::string DropLast(std::string_view text);
    // The text with every byte that starts no valid UTF-8 sequence replaced by U+FFFD.
    static std::string Valid(std::string_view text);
    // Valid(text) without control characters (C0, DEL, C1): no NUL or carriage return
    // reaches a label.
    static std::string WithoutControls(std::string_view text);
    // Bytes of the character starting at `i`, or 0 when no valid sequence starts there.
    static std::size_t SequenceAt(std::string_view text, std::size_t i);
};
