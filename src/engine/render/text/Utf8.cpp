// A strict UTF-8 decoder and encoder.
#include "engine/render/text/Utf8.h"

namespace eng {

// Decoding reads the sequence length from the lead byte, gathers six bits per continuation byte
// and then checks the finished value; encoding runs the same layout backwards. Both directions
// swap unusable values for kReplacement, so what Append writes can be decoded again.
std::u32string Utf8::Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The shifted mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one to three
        // extra bytes. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        char32_t code = extra == 0 ? b : b & (0x3F >> extra);
        size_t j = 1;
        for (; j <= static_cast<size_t>(extra); ++j) {
            if (i + j >= s.size()) break;
            auto c = static_cast<unsigned char>(s[i + j]);
            if ((c & 0xC0) != 0x80) break;
            code = (code << 6) | (c & 0x3F);
        }
        if (j <= static_cast<size_t>(extra)) {  // truncated: resume at the byte that broke it
            out.push_back(kReplacement);
            i += j;
            continue;
        }
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // C0 80 yields 0, below the two-byte minimum 0x80, so it is refused. The whole sequence is
        // still consumed and gives one replacement.
        bool bad = code < kMin[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF);
        out.push_back(bad ? kReplacement : code);
        i += extra + 1;
    }
    return out;
}

void Utf8::Append(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Utf8::Encode(std::u32string_view codes) {
    std::string out;
    out.reserve(codes.size());
    for (char32_t c : codes) Append(out, c);
    return out;
}

size_t Utf8::Utf16Length(std::string_view text) {
    size_t n = 0;
    // Code points from 0x10000 up take a surrogate pair in UTF-16; a damaged sequence counts as
    // one unit.
    for (char32_t c : Decode(text)) n += c >= 0x10000 ? 2 : 1;
    return n;
}

}  // namespace eng
