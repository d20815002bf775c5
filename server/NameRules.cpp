// Strict UTF-8 decoding (no overlong forms, no surrogates) with a UTF-16 unit count.
#include "NameRules.h"

#include <cstdint>

namespace server {
namespace {

// Decodes one code point at `i`; false on a malformed sequence.
bool Next(const std::string& s, std::size_t& i, char32_t& cp) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    // The lead byte's high bits give the length: 0xC3 starts two bytes, 0xE2 three, 0xF0 four. A
    // stray continuation byte such as 0x80 gives 0 and is refused.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Smallest code point allowed for each length. C0 AF decodes to 0x2F, below 0x80, so this
    // overlong form is refused.
    static const char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    // The index moves only on success, past the whole sequence.
    i += len;
    return true;
}

}  // namespace

bool NameRules::Check(const std::string& name, std::string& why) {
    if (name.empty()) {
        why = "empty name";
        return false;
    }
    int units = 0;
    for (std::size_t i = 0; i < name.size();) {
        char32_t cp = 0;
        if (!Next(name, i, cp)) {
            why = "name is not UTF-8";
            return false;
        }
        if (cp == '#') {
            why = "name contains #";
            return false;
        }
        // Tested before the control characters, because \n, \r and 0x85 would match that range too
        // and get the less exact reason.
        if (cp == '\n' || cp == '\r' || cp == 0x85 || cp == 0x2028 || cp == 0x2029) {
            why = "name contains a line break";
            return false;
        }
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) {
            why = "name contains a control character";
            return false;
        }
        // Code points from 0x10000 up take a surrogate pair in UTF-16, so seven of them plus one
        // letter make 15 units and pass, while eight make 16 and fail.
        units += cp >= 0x10000 ? 2 : 1;
        if (units > kMaxUnits) {
            why = "name longer than 15";
            return false;
        }
    }
    return true;
}

}  // namespace server
