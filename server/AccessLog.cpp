// Writing and escaping the server's log lines.
#include "AccessLog.h"

#include <chrono>
#include <ctime>

namespace server {

// Turns a finished request into one line of text and writes it. Write builds the line through
// Line, which passes the request's strings and the note through Escape, and takes the lock only
// for the output.
std::string AccessLog::Escape(std::string_view bytes) {
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // As unsigned char, byte 0xE9 compares as 233 and not as a negative number, and its halves
        // index kHex at 14 and 9.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string AccessLog::Line(const AccessEntry& e, std::int64_t nowMs) {
    const std::time_t seconds = static_cast<std::time_t>(nowMs / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char time[40];
    std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%S", &utc);
    char tail[64];
    std::snprintf(tail, sizeof tail, " %d %.2f ms", e.status, e.ms);
    // Adding 1000 keeps the leading zeros: 7 ms gives "1007", and substr(1) leaves "007".
    std::string line = std::string(time) + "." + std::to_string(1000 + nowMs % 1000).substr(1) + "Z " +
                       Escape(e.client) + " " + Escape(e.method) + " " + Escape(e.path) + tail;
    if (!e.note.empty()) line += " (" + Escape(e.note) + ")";
    return line + "\n";
}

void AccessLog::Write(const AccessEntry& e) {
    if (quiet_ && e.status < 500) return;
    using namespace std::chrono;
    const std::string line = Line(e, duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    // Held for the write alone, so lines from two threads cannot mix.
    std::lock_guard lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), out_);
}

}  // namespace server
