// The query-value escaping rule of the score upload and the share links.
#include "engine/net/Url.h"

namespace eng {

std::string Url::Escape(std::string_view text) {
    static constexpr std::string_view kReserved = "&;:<>=?'/\\!#%+$,{}|^[]`@\"";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto b = static_cast<unsigned char>(ch);
        if (b == ' ') {
            out += '+';
        } else if (b < 32 || b > 126 || kReserved.find(ch) != std::string_view::npos) {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace eng
