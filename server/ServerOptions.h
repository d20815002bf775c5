// The command line of tarnwhistle-server.
#pragma once

#include <optional>
#include <string>

namespace server {

struct ServerOptions {
    int port = 7878;          // 0 picks a free port (printed at start)
    std::string listen = "127.0.0.1";
    std::string db;           // sqlite:PATH or postgresql://URI
    std::string data;         // holds ad.json and moregame/
    int threads = 64;  // a keep-alive connection holds a worker: at least the clients expected
    bool quiet = false;       // no per-request log lines (load measurements)
    // Storage and limits.
    int uploadsPerMinute = 10;  // per client address (IPv6: its /64) and device
    int pgConnections = 8;      // the PostgreSQL pool

    static std::optional<ServerOptions> Parse(int argc, char** argv, std::string& error);
    static const char* Usage();
};

}  // namespace server
