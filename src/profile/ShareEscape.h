// Query-value escaping for the share links.
#pragma once

#include <string>

namespace share {

// Query values: UTF-8 bytes, a space as "+", reserved and non-printable bytes as %xx.
inline std::string Escape(const std::string& value) {
    static const std::string reserved = "&;:<>=?'/\\!#%+$,{}|^[]`@\"";
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : value) {
        if (c == ' ') {
            out += '+';
        } else if (c < 32 || c > 126 || reserved.find(static_cast<char>(c)) != std::string::npos) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace share
