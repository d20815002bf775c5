// tarnwhistle-server: the game's scores, ad configuration and catalogue over HTTP.
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "Backup.h"
#include "RequestHandler.h"
#include "ScoreStore.h"
#include "ServerOptions.h"

namespace {

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "backup") return server::RunBackup(argc - 1, argv + 1);
    std::string error;
    auto options = server::ServerOptions::Parse(argc, argv, error);
    if (!options) {
        if (error == "help") {
            std::printf("%s", server::ServerOptions::Usage());
            return 0;
        }
        std::fprintf(stderr, "tarnwhistle-server: %s\n%s", error.c_str(), server::ServerOptions::Usage());
        return 2;
    }
    // SIGTERM and SIGINT are taken by one thread with sigwait, so the stop runs outside a
    // signal handler; every thread started later inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<server::ScoreStore> store;
    try {
        store = server::ScoreStore::Open(options->db, options->pgConnections);
    } catch (const std::exception& e) {
        // The message names the failure, not the connection string, which may hold a password.
        std::fprintf(stderr, "tarnwhistle-server: cannot open the score storage: %s\n", e.what());
        return 1;
    }
    server::RequestHandler handler(*store, options->data, {"Tarnwhistle"}, options->uploadsPerMinute);

    httplib::Server http;
    const int threads = options->threads;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Small replies: without this, Nagle and delayed acks add 40 ms to each one.
    http.set_tcp_nodelay(true);
    // cpp-httplib closes a kept-alive connection after 5 requests; reconnecting costs more
    // than the request. A limit remains so that busy connections still give way in turn.
    http.set_keep_alive_max_count(1000);
    std::mutex logMutex;
    const bool quiet = options->quiet;
    auto serve = [&](const httplib::Request& req, httplib::Response& res) {
        auto start = std::chrono::steady_clock::now();
        server::HttpRequest r;
        r.method = req.method;
        auto q = req.target.find('?');
        r.path = req.target.substr(0, q);
        r.query = q == std::string::npos ? std::string() : req.target.substr(q + 1);
        r.client = req.remote_addr;
        r.nowMs = NowMs();
        auto out = handler.Handle(r);
        res.status = out.status;
        res.set_content(std::move(out.body), out.contentType.c_str());
        if (quiet) return;
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The path only: the query carries the upload's hash, which is never logged.
        std::lock_guard lock(logMutex);
        std::fprintf(stderr, "%s %s %d %.2f ms\n", r.method.c_str(), r.path.c_str(), out.status, ms);
    };
    http.Get(".*", serve);
    http.Post(".*", serve);
    http.Put(".*", serve);
    http.Delete(".*", serve);
    http.Patch(".*", serve);
    http.Options(".*", serve);

    int port = options->port;
    if (port == 0) {
        port = http.bind_to_any_port(options->listen.c_str());
    } else if (!http.bind_to_port(options->listen.c_str(), port)) {
        port = -1;
    }
    if (port <= 0) {
        std::fprintf(stderr, "tarnwhistle-server: cannot listen on %s:%d\n", options->listen.c_str(), options->port);
        return 1;
    }
    std::printf("listening on %s:%d\n", options->listen.c_str(), port);
    std::fflush(stdout);

    std::atomic<bool> ended{false};
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        if (!ended) std::fprintf(stderr, "tarnwhistle-server: %s, stopping\n", sig == SIGINT ? "SIGINT" : "SIGTERM");
        http.stop();
    });
    bool served = http.listen_after_bind();
    // listen_after_bind also returns when the socket fails; wake the stopper then too.
    ended = true;
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    if (!served) std::fprintf(stderr, "tarnwhistle-server: the listening socket failed\n");
    std::fprintf(stderr, "tarnwhistle-server: stopped\n");
    return 0;
}
