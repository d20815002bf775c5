// Strict UTF-8 decoding (no overlong forms, no surrogates) with a UTF-16 unit count, and the
// code points a name may not hold.
#include "util/PlayerName.h"

#include <cstdint>

namespace g::utils {
namespace {

// Decodes one code point at `i`; false on a malformed sequence.
bool Next(const std::string& s, std::size_t& i, char32_t& cp) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    static const char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
    return true;
}

bool In(char32_t cp, char32_t lo, char32_t hi) { return cp >= lo && cp <= hi; }

// Embeddings, overrides, isolates and the directional marks: each reorders the text around
// the name on another player's board.
bool IsBidiControl(char32_t cp) {
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || In(cp, 0x202A, 0x202E) || In(cp, 0x2066, 0x2069);
}

// Characters drawn as nothing: zero-width spaces and joiners, fillers, invisible operators,
// tags and the format characters among them. Variation selectors only change the character
// before them, so they are let through after one.
bool IsInvisible(char32_t cp) {
    return cp == 0x00AD || cp == 0x034F || cp == 0x115F || cp == 0x1160 || cp == 0x17B4 || cp == 0x17B5 ||
           In(cp, 0x180B, 0x180F) || In(cp, 0x200B, 0x200D) || In(cp, 0x2060, 0x2065) || cp == 0x3164 ||
           cp == 0xFFA0 || In(cp, 0xFFF0, 0xFFFB) || In(cp, 0x1BCA0, 0x1BCA3) || In(cp, 0x1D173, 0x1D17A) ||
           In(cp, 0xE0000, 0xE00FF) || In(cp, 0xE01F0, 0xE0FFF);
}

bool IsVariationSelector(char32_t cp) { return In(cp, 0xFE00, 0xFE0F) || In(cp, 0xE0100, 0xE01EF); }

// U+FDD0..U+FDEF and the last two code points of every plane.
bool IsNoncharacter(char32_t cp) { return In(cp, 0xFDD0, 0xFDEF) || (cp & 0xFFFE) == 0xFFFE; }

bool IsSpace(char32_t cp) {
    return cp == 0x20 || cp == 0xA0 || cp == 0x1680 || In(cp, 0x2000, 0x200A) || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

const char* Refusal(char32_t cp, char32_t before) {
    if (cp == '#') return "name contains #";
    if (cp == '\n' || cp == '\r' || cp == 0x85 || cp == 0x2028 || cp == 0x2029) return "name contains a line break";
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) return "name contains a control character";
    if (cp == 0xFEFF) return "name contains a byte-order mark";
    if (IsBidiControl(cp)) return "name contains a bidirectional control";
    if (IsNoncharacter(cp)) return "name contains a noncharacter";
    if (IsInvisible(cp)) return "name contains an invisible character";
    if (IsVariationSelector(cp) && (before == 0 || IsSpace(before) || IsVariationSelector(before)))
        return "name contains an invisible character";
    return nullptr;
}

}  // namespace

bool IsBlankPlayerName(const std::string& name) {
    for (std::size_t i = 0; i < name.size();) {
        char32_t cp = 0;
        if (!Next(name, i, cp) || !(IsSpace(cp) || IsInvisible(cp) || IsVariationSelector(cp))) return false;
    }
    return true;
}

bool CheckPlayerName(const std::string& name, std::string& why) {
    if (name.empty()) {
        why = "empty name";
        return false;
    }
    int units = 0;
    bool onlySpaces = true;
    char32_t before = 0;
    for (std::size_t i = 0; i < name.size();) {
        char32_t cp = 0;
        if (!Next(name, i, cp)) {
            why = "name is not UTF-8";
            return false;
        }
        if (const char* refusal = Refusal(cp, before)) {
            why = refusal;
            return false;
        }
        onlySpaces = onlySpaces && IsSpace(cp);
        before = cp;
        units += cp >= 0x10000 ? 2 : 1;
        if (units > kPlayerNameMaxUnits) {
            why = "name longer than 15";
            return false;
        }
    }
    if (onlySpaces) {
        why = "name of only spaces";
        return false;
    }
    return true;
}

}  // namespace g::utils
