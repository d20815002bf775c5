// The debug log: every line goes to standard error and is kept in memory for tests and scripts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
public:
    // Writes one line. Safe to call before any engine exists.
    static void Write(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);

    // Lines written so far, oldest first.
    static const std::vector<std::string>& Lines();
    // True when some line written so far contains `text`.
    static bool Contains(std::string_view text);
    // Index of the first line at or after `from` that contains `text`, or -1.
    static long Find(std::string_view text, size_t from = 0);
    static void Clear();
    // Tests silence standard error; the in-memory list is always kept.
    static void SetEcho(bool echo);
};

}  // namespace eng
