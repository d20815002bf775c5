// tarnwhistle-server: the game's scores, ad configuration and catalogue over HTTP.
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "AccessLog.h"
#include "Backup.h"
#include "HttpServer.h"
#include "Metrics.h"
#include "RequestHandler.h"
#include "ScoreStore.h"
#include "ServerOptions.h"
#include "util/ScoreWire.h"

namespace {

// Each open connection is a descriptor: the soft limit (often 1024) would cap them long
// before the connection caps do. Returns the limit now in force.
rlim_t RaiseDescriptorLimit() {
    rlimit r{};
    if (getrlimit(RLIMIT_NOFILE, &r) != 0) return RLIM_INFINITY;
    if (r.rlim_cur == r.rlim_max) return r.rlim_cur;
    const rlim_t before = r.rlim_cur;
    r.rlim_cur = r.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &r) == 0) return r.rlim_cur;
    std::perror("tarnwhistle-server: setrlimit");
    return before;
}

// Descriptors kept for the database, the log, the listening socket and files being served.
constexpr rlim_t kSpareDescriptors = 64;

// The route a request is counted under: the services' own paths, never the raw path a
// client may vary without end.
std::string RouteLabel(const std::string& path) {
    static const char* const kRoutes[] = {"/health",         "/metrics",           g::utils::score_wire::kUploadPath,
                                          g::utils::score_wire::kTablePath, "/ad/show.php", "/moregame/games.json",
                                          "/moregame/games.md5"};
    for (const char* route : kRoutes)
        if (path == route) return route;
    if (path.rfind("/moregame/icons/", 0) == 0) return "/moregame/icons/";
    return "other";
}

server::HttpServerDef HttpDef(const server::ServerOptions& o) {
    server::HttpServerDef d;
    d.listen = o.listen;
    d.port = o.port;
    d.threads = o.threads;
    d.maxConnections = o.maxConnections;
    d.maxConnectionsPerClient = o.maxConnectionsPerClient;
    d.headTimeout = std::chrono::milliseconds(static_cast<long>(o.headTimeoutSeconds * 1000));
    d.idleTimeout = std::chrono::milliseconds(static_cast<long>(o.idleTimeoutSeconds * 1000));
    d.trustedProxy = o.trustedProxy;
    d.routeLabel = RouteLabel;
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "backup") return server::RunBackup(argc - 1, argv + 1);
    std::string message;
    int exitCode = 0;
    auto options = server::ServerOptions::Parse(argc, argv, message, exitCode);
    if (!options) {
        std::fputs(message.c_str(), exitCode == 0 ? stdout : stderr);
        return exitCode;
    }
    // SIGTERM and SIGINT are taken with sigwait on the main thread, so the stop runs outside
    // a signal handler; every thread started later inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    const rlim_t descriptors = RaiseDescriptorLimit();
    if (descriptors != RLIM_INFINITY && rlim_t(options->maxConnections) + kSpareDescriptors > descriptors) {
        // Past the limit accept fails over and over; closing at the cap is the clean refusal.
        options->maxConnections = descriptors > 2 * kSpareDescriptors ? int(descriptors - kSpareDescriptors) : int(descriptors / 2);
        std::fprintf(stderr, "tarnwhistle-server: %llu descriptors allowed: at most %d connections\n",
                     static_cast<unsigned long long>(descriptors), options->maxConnections);
    }

    std::unique_ptr<server::ScoreStore> store;
    std::unique_ptr<server::RequestHandler> handler;
    if (!options->fixedReply) {
        try {
            store = server::ScoreStore::Open(options->db, options->pgConnections, std::size_t(options->uploadQueue));
        } catch (const std::exception& e) {
            // The message names the failure, not the connection string, which may hold a password.
            std::fprintf(stderr, "tarnwhistle-server: cannot open the score storage: %s\n", e.what());
            return 1;
        }
        handler = std::make_unique<server::RequestHandler>(*store, options->data, std::set<std::string>{"Tarnwhistle"},
                                                           options->uploadsPerMinute,
                                                           std::size_t(options->floodMemoryMib) << 20);
    }
    auto& metrics = server::Metrics::Shared();
    if (options->db.rfind("sqlite:", 0) == 0) {
        // The write-ahead log's size, read when /metrics is asked.
        const std::string log = options->db.substr(7) + "-wal";
        metrics.SetSource(server::metric::kSqliteLogBytes, [log] {
            std::error_code ec;
            auto bytes = std::filesystem::file_size(log, ec);
            return ec ? 0.0 : static_cast<double>(bytes);
        });
    }
    auto handle = [&](const server::HttpRequest& r, server::HttpServer::Answer answer) {
        if (!handler) return answer({200, "true01"});
        if (r.path == "/metrics" && (r.method == "GET" || r.method == "HEAD"))
            return answer({200, metrics.Text(), "text/plain; version=0.0.4; charset=utf-8"});
        handler->HandleAsync(r, std::move(answer));
    };
    server::AccessLog log(options->quiet);
    server::HttpServer http(HttpDef(*options), handle, log);
    std::string error;
    if (!http.Bind(error)) {
        std::fprintf(stderr, "tarnwhistle-server: cannot listen on %s:%d: %s\n", options->listen.c_str(), options->port,
                     error.c_str());
        return 1;
    }
    std::printf("listening on %s:%d\n", options->listen.c_str(), http.port());
    std::fflush(stdout);
    http.Start();
    int sig = 0;
    sigwait(&stopSignals, &sig);
    std::fprintf(stderr, "tarnwhistle-server: %s, stopping\n", sig == SIGINT ? "SIGINT" : "SIGTERM");
    http.Stop();
    std::fprintf(stderr, "tarnwhistle-server: stopped\n");
    return 0;
}
