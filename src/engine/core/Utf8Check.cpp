// The well-formed UTF-8 sequences of RFC 3629.
#include "engine/core/Utf8Check.h"

#include <cstdint>

namespace eng {

// Reads one UTF-8 sequence from its lead byte, and Valid steps through a whole text with it, so an
// empty text passes. The index must lie below the text's size.
size_t Utf8Check::SequenceAt(std::string_view s, size_t i) {
    const auto c = static_cast<std::uint8_t>(s[i]);
    if (c < 0x80) return 1;
    size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k)
        if ((static_cast<std::uint8_t>(s[i + k]) & 0xC0) != 0x80) return 0;
    const auto c1 = static_cast<std::uint8_t>(s[i + 1]);
    // The second byte settles these: E0 80 80 would be overlong, ED A0 80 a surrogate.
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) || (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F))
        return 0;
    return len;
}

bool Utf8Check::Valid(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const size_t len = SequenceAt(s, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

}  // namespace eng
