// Parsing the server's options with clear errors.
#include "ServerOptions.h"

#include <cstdlib>

namespace server {

const char* ServerOptions::Usage() {
    return "usage: tarnwhistle-server --db sqlite:PATH|postgresql://URI --data DIR [--port N] [--listen ADDR]\n"
           "                          [--threads N] [--quiet]\n"
           "       tarnwhistle-server backup --db sqlite:PATH --to FILE\n"
           "  --port N       TCP port (default 7878; 0 picks a free one)\n"
           "  --listen ADDR  address to listen on (default 127.0.0.1)\n"
           "  --db SPEC      score storage: an SQLite file or a PostgreSQL URI\n"
           "  --data DIR     folder with ad.json and moregame/\n"
           "  --threads N    worker threads (default 64)\n"
           "  --quiet        no log line per request\n"
           "  --uploads-per-minute N  uploads a client address and device may try in a minute (default 10)\n"
           "  --pg-connections N      connections to PostgreSQL (default 8)\n";
}

std::optional<ServerOptions> ServerOptions::Parse(int argc, char** argv, std::string& error) {
    ServerOptions o;
    auto number = [&](const std::string& v, int lo, int hi, int& out) {
        char* end = nullptr;
        long n = std::strtol(v.c_str(), &end, 10);
        if (v.empty() || *end || n < lo || n > hi) return false;
        out = static_cast<int>(n);
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--quiet") {
            o.quiet = true;
            continue;
        }
        if (a == "--help") {
            error = "help";
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            error = "unknown option or missing value: " + a;
            return std::nullopt;
        }
        std::string v = argv[++i];
        if (a == "--port") {
            if (!number(v, 0, 65535, o.port)) {
                error = "bad port: " + v;
                return std::nullopt;
            }
        } else if (a == "--threads") {
            if (!number(v, 1, 256, o.threads)) {
                error = "bad thread count: " + v;
                return std::nullopt;
            }
        } else if (a == "--uploads-per-minute") {
            if (!number(v, 1, 1000000, o.uploadsPerMinute)) {
                error = "bad uploads per minute: " + v;
                return std::nullopt;
            }
        } else if (a == "--pg-connections") {
            if (!number(v, 1, 256, o.pgConnections)) {
                error = "bad PostgreSQL connection count: " + v;
                return std::nullopt;
            }
        } else if (a == "--listen") {
            o.listen = v;
        } else if (a == "--db") {
            o.db = v;
        } else if (a == "--data") {
            o.data = v;
        } else {
            error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    if (o.db.empty()) error = "--db is required";
    else if (o.data.empty()) error = "--data is required";
    if (!error.empty()) return std::nullopt;
    return o;
}

}  // namespace server
