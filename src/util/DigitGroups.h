// Groups of three digits, as the leaderboard shows a score: 1234567 reads "1 234 567".
#pragma once

#include <string>

namespace g::utils {

// The groups count from the right and are parted by one space; a negative number keeps
// its sign in front. The game's rows and the server's web pages both use this.
inline std::string GroupDigits(long long value) {
    const bool negative = value < 0;
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
    const std::string digits = std::to_string(magnitude);
    std::string out = negative ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

}  // namespace g::utils
