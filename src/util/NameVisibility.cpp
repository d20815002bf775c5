// The visibility rule for names: decode UTF-8, sort each character into drawn, blank or hidden.
#include "util/NameVisibility.h"

#include <cstdint>

namespace util {
namespace {

// The next code point from `s` at `i` (advanced past it), or -1 for a byte that starts no
// valid, shortest-form sequence.
std::int32_t Next(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    const int n = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 0;
    if (n == 0 || i + n > s.size() - 1) {
        ++i;
        return -1;
    }
    std::int32_t cp = c & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    const std::int32_t least[] = {0, 0x80, 0x800, 0x10000};
    i += n + 1;
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    return cp;
}

bool Hidden(std::int32_t cp) {
    return cp < 0 || cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF || (cp >= 0xFDD0 && cp <= 0xFDEF) ||
           (cp & 0xFFFE) == 0xFFFE;
}

// Drawn as nothing: white space, controls, zero-width and filler characters.
bool Blank(std::int32_t cp) {
    return cp <= 0x20 || (cp >= 0x7F && cp <= 0xA0) || cp == 0xAD || cp == 0x034F || cp == 0x115F || cp == 0x1160 ||
           cp == 0x1680 || cp == 0x180E || (cp >= 0x2000 && cp <= 0x200D) || cp == 0x2028 || cp == 0x2029 ||
           cp == 0x202F || cp == 0x205F || (cp >= 0x2060 && cp <= 0x2064) || cp == 0x3000 || cp == 0x3164 ||
           cp == 0xFFA0 || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0000 && cp <= 0xE007F);
}

}  // namespace

NameVisibility NameVisibilityProblem(std::string_view utf8) {
    bool drawn = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::int32_t cp = Next(utf8, i);
        if (Hidden(cp)) return NameVisibility::HiddenCharacter;
        drawn = drawn || !Blank(cp);
    }
    return drawn ? NameVisibility::Visible : NameVisibility::Blank;
}

}  // namespace util
