// Parsing the server's options with clear errors (CLI11: --opt value and --opt=value).
#include "ServerOptions.h"

#include <arpa/inet.h>

#include <CLI/CLI.hpp>
#include <sstream>

namespace server {
namespace {

// CLI11 reads an empty string from a validator as success and other text as the error. Either
// address family may match; inet_pton looks up no host names, so "::1" passes and "localhost" is
// refused.
const CLI::Validator kIpAddress(
    [](std::string& v) {
        // Sized for the larger result: IPv6 fills all 16 bytes, IPv4 four. Only the return code is
        // used.
        unsigned char bytes[16];
        if (inet_pton(AF_INET, v.c_str(), bytes) == 1 || inet_pton(AF_INET6, v.c_str(), bytes) == 1) return std::string();
        return "not an IP address: " + v;
    },
    "ADDR");

}  // namespace

// Each option is bound to a field of `o`, so one left out keeps its initializer from the struct.
// The option defaults must be set before the options are added, as each copies them at that
// moment. `message` and `exitCode` are written only when nothing is returned.
std::optional<ServerOptions> ServerOptions::Parse(int argc, char** argv, std::string& message, int& exitCode) {
    ServerOptions o;
    CLI::App app("tarnwhistle-server: the game's scores, ad configuration and catalogue over HTTP.",
                 "tarnwhistle-server");
    // The last of a repeated option wins: scripts/serve puts its defaults before the caller's.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.set_version_flag("--version", "tarnwhistle-server " TW_VERSION);
    // The default shown in the help is read from the field here, before parsing changes it. Both
    // ends of the range are accepted.
    app.add_option("--port", o.port, "TCP port (0 picks a free one)")->capture_default_str()->check(CLI::Range(0, 65535));
    app.add_option("--listen", o.listen, "address to listen on")->capture_default_str()->check(kIpAddress);
    // Not marked required, because --fixed-reply runs without storage; the pointer is kept for the
    // check after parsing.
    auto* db = app.add_option("--db", o.db, "score storage: sqlite:PATH or postgresql://URI");
    app.add_option("--data", o.data, "existing folder with ad.json and moregame/")->required()->check(CLI::ExistingDirectory);
    app.add_option("--threads", o.threads, "threads of the event loop and the handler")
        ->capture_default_str()->check(CLI::Range(1, 256));
    app.add_flag("--quiet", o.quiet, "no log line per answered request (errors still)");
    app.add_option("--trusted-proxy", o.trustedProxy,
                   "a reverse proxy: its requests count for the last address of X-Forwarded-For")->check(kIpAddress);
    app.add_option("--max-connections", o.maxConnections, "open connections at most")
        ->capture_default_str()->check(CLI::Range(1, 1000000));
    app.add_option("--max-connections-per-client", o.maxConnectionsPerClient, "open connections from one address at most")
        ->capture_default_str()->check(CLI::Range(1, 1000000));
    // Bounds written as doubles allow fractions: 0.5 passes, 0 is refused.
    app.add_option("--head-timeout", o.headTimeoutSeconds, "seconds for a whole request head")
        ->capture_default_str()->check(CLI::Range(0.05, 3600.0));
    app.add_option("--idle-timeout", o.idleTimeoutSeconds, "seconds a kept-alive connection may wait between requests")
        ->capture_default_str()->check(CLI::Range(0.05, 3600.0));
    app.add_option("--uploads-per-minute", o.uploadsPerMinute,
                   "uploads a client address (IPv6: its /64) and device may try in a minute")
        ->capture_default_str()->check(CLI::Range(1, 1000000));
    app.add_option("--flood-memory-mib", o.floodMemoryMib, "memory the flood limiter's counts may take, in MiB")
        ->capture_default_str()->check(CLI::Range(1, 4096));
    app.add_option("--pg-connections", o.pgConnections, "connections to PostgreSQL")
        ->capture_default_str()->check(CLI::Range(1, 256));
    app.add_option("--upload-queue", o.uploadQueue, "uploads that may wait for the storage (503 beyond)")
        ->capture_default_str()->check(CLI::Range(1, 1000000));
    // An empty group name leaves the flag out of the help while it still parses.
    app.add_flag("--fixed-reply", o.fixedReply)->group("");  // hidden: measurements only
    app.footer("A backup of a running SQLite file: tarnwhistle-server backup --db sqlite:PATH --to FILE\n"
               "Leaderboard pages: / (today), /board/today, /board/last30days, /board/alltime;\n"
               "the same as JSON: /board/PERIOD.json");
    std::ostringstream out, err;
    try {
        app.parse(argc, argv);
        // Only after parsing are both values known. Throwing inside the try gives a missing --db
        // the same message and exit path as CLI11's own errors.
        if (!o.fixedReply && o.db.empty()) throw CLI::RequiredError(db->get_name());
    } catch (const CLI::ParseError& e) {
        // --help and --version also arrive here as exceptions, with code 0 and their text in
        // `out`. CLI11's various error codes all become 2: a missing required option, 106, exits
        // with 2.
        exitCode = app.exit(e, out, err) == 0 ? 0 : 2;
        message = out.str() + err.str();
        return std::nullopt;
    }
    return o;
}

}  // namespace server
