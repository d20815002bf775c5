// Whether bytes are well-formed UTF-8, for stores and readers that must keep text exact.
#pragma once

#include <cstddef>
#include <string_view>

namespace eng {

class Utf8Check {
public:
    // Length of the well-formed sequence starting at byte `i`, or 0 when none starts
    // there: a stray continuation byte, a truncated sequence, an overlong form, a UTF-16
    // surrogate or a code point past U+10FFFF.
    static size_t SequenceAt(std::string_view text, size_t i);
    // Every byte belongs to a well-formed sequence.
    static bool Valid(std::string_view text);
};

}  // namespace eng
