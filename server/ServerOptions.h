// The command line of tarnwhistle-server.
#pragma once

#include <optional>
#include <string>

namespace server {

struct ServerOptions {
    int port = 7878;          // 0 picks a free port (printed at start)
    std::string listen = "127.0.0.1";
    std::string db;           // sqlite:PATH or postgresql://URI
    std::string data;         // an existing folder holding ad.json and moregame/
    int threads = 4;          // the event loop's threads, which also run the handler
    bool quiet = false;       // no per-request log lines below 500 (load measurements)
    std::string trustedProxy; // when the peer is this address, X-Forwarded-For names the client
    int maxConnections = 10000;
    int maxConnectionsPerClient = 64;
    double headTimeoutSeconds = 10;   // the whole request head
    double idleTimeoutSeconds = 30;   // a kept-alive connection between requests
    // Hidden: every request answered "true01" without storage, for the HTTP layer's ceiling.
    bool fixedReply = false;
    // Storage and limits.
    int uploadsPerMinute = 10;  // per client address (IPv6: its /64) and device
    int floodMemoryMib = 32;    // the flood limiter's ceiling
    int pgConnections = 8;      // the PostgreSQL pool
    int uploadQueue = 4096;     // uploads waiting for the storage's writer; beyond, 503

    // The options, or nothing with `exitCode` and the text to print (on stdout for
    // --help and --version, which exit 0; else on stderr).
    static std::optional<ServerOptions> Parse(int argc, char** argv, std::string& message, int& exitCode);
};

}  // namespace server
