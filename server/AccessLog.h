// The server's log on stderr: one line per request, with every byte an operator's
// terminal could take as a command escaped.
#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace server {

struct AccessEntry {
    std::string client;  // the address the request is counted to
    std::string method;  // "-" when the head did not parse
    std::string path;    // as sent (still %-encoded), without the query, which may hold a hash
    int status = 0;
    double ms = 0;       // from the complete head to the reply written
    std::string note;    // why, for replies the HTTP layer makes itself and for every 500
};

class AccessLog {
public:
    // `quiet` leaves out the lines of answered requests below 500 (load measurements);
    // errors of the server are always written.
    explicit AccessLog(bool quiet, std::FILE* out = stderr) : quiet_(quiet), out_(out) {}

    void Write(const AccessEntry& e);

    // "2027-01-03T20:10:00.123Z 127.0.0.1 GET /health 200 0.42 ms", then " (note)".
    static std::string Line(const AccessEntry& e, std::int64_t nowMs);
    // Bytes outside printable ASCII as \xHH and the backslash doubled, so a line is one
    // line and says exactly what was sent.
    static std::string Escape(std::string_view bytes);

private:
    bool quiet_;
    std::FILE* out_;
    std::mutex mutex_;
};

}  // namespace server
