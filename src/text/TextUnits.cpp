// UTF-8 walking for the name entry's limits and for texts that come from the network.
#include "text/TextUnits.h"

// Steps through UTF-8 text one character at a time and measures it in UTF-16 units. The other
// methods all advance by the byte count SequenceAt returns; where it returns 0 they step a single
// byte, so broken input still ends the loop. No state is kept between calls.
std::size_t TextUnits::SequenceAt(std::string_view s, std::size_t i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t n;
    // Bounds for the second byte only; later bytes take the full 80 to BF range. The special cases
    // below refuse overlong forms (E0 80, F0 80) and values past U+10FFFF (F4 90).
    unsigned lo = 0x80, hi = 0xBF;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no lone surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + n > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

std::size_t TextUnits::Count(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = SequenceAt(text, i);
        units += n == 4 ? 2 : 1;
        i += n ? n : 1;
    }
    return units;
}

std::string TextUnits::Cut(std::string_view text, std::size_t units) {
    std::size_t used = 0, i = 0;
    while (i < text.size()) {
        std::size_t n = SequenceAt(text, i);
        std::size_t u = n == 4 ? 2 : 1;
        // Tested before the character is taken: with a limit of 2, "a" plus a four-byte character
        // stops at 1 + 2 > 2 and gives "a".
        if (used + u > units) break;
        used += u;
        i += n ? n : 1;
    }
    return std::string(text.substr(0, i));
}

std::string TextUnits::DropLast(std::string_view text) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < text.size();) {
        last = i;
        std::size_t n = SequenceAt(text, i);
        i += n ? n : 1;
    }
    return std::string(text.substr(0, last));
}

std::string TextUnits::Valid(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = SequenceAt(text, i);
        if (n) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            // One replacement per bad byte, three bytes long, so the result can outgrow the input.
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

std::string TextUnits::WithoutControls(std::string_view text) {
    // After this step SequenceAt never returns 0 below, and a C2 byte always has a follower to
    // read.
    const std::string valid = Valid(text);
    std::string out;
    out.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size();) {
        const std::size_t n = SequenceAt(valid, i);
        const auto c = static_cast<unsigned char>(valid[i]);
        const bool c1 = c == 0xC2 && static_cast<unsigned char>(valid[i + 1]) < 0xA0;
        if (!(c < 0x20 || c == 0x7F || c1)) out.append(valid, i, n);
        i += n;
    }
    return out;
}
