// URL escaping for query values that carry player text (score uploads, share links).
#pragma once

#include <string>
#include <string_view>

namespace eng {

class Url {
public:
    // Copies the UTF-8 bytes of `text`, except that a space becomes "+" and every byte
    // below 32 or above 126, and each of & ; : < > = ? ' / \ ! # % + $ , { } | ^ [ ] ` @ "
    // becomes "%" and two lower-case hex digits.
    static std::string Escape(std::string_view text);
};

}  // namespace eng
