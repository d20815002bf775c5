// The server's HTTP/1.1 socket layer: Boost.Beast on Boost.Asio, a fixed pool of threads,
// deadlines and caps of its own, and request heads only (the services use GET alone).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "AccessLog.h"
#include "RequestHandler.h"

namespace server {

struct HttpServerDef {
    std::string listen = "127.0.0.1";
    int port = 7878;                  // 0 picks a free port
    int threads = 4;                  // running the event loop and the handler
    // A request head longer than this or with more header lines is answered 431.
    std::size_t maxHeadBytes = 16 * 1024;
    std::size_t maxHeaderLines = 100;
    // From the connection's start (or a kept-alive request's first byte) to its whole head:
    // a client that drips bytes is cut off however steadily it sends.
    std::chrono::milliseconds headTimeout{10000};
    // A kept-alive connection waiting for its next request.
    std::chrono::milliseconds idleTimeout{30000};
    // A reply the client does not read.
    std::chrono::milliseconds writeTimeout{10000};
    // After an error reply the rest of what the client sends (a body never read) is
    // discarded for at most this long and this many bytes before the socket closes, so the
    // reply is not lost to a reset.
    std::chrono::milliseconds lingerTimeout{1000};
    std::size_t lingerBytes = 256 * 1024;
    int maxConnections = 10000;       // beyond, new connections are closed at once
    int maxConnectionsPerClient = 64;  // by peer address; the trusted proxy is exempt
    // When the peer is this address, the client is the last address in X-Forwarded-For.
    std::string trustedProxy;
    // The route a path is counted under in the metrics (bounded: never the raw path).
    std::function<std::string(const std::string& path)> routeLabel;
};

// Answers each request with `handle`, writes one log line per request (also for those it
// refuses itself) and counts them in Metrics::Shared().
class HttpServer {
public:
    // `handle` answers through the function it is given, once, from any thread and at any
    // time (an upload when its storage has committed it); the connection waits meanwhile
    // without holding a thread.
    using Answer = std::function<void(HttpResponse)>;
    using Handle = std::function<void(const HttpRequest&, Answer)>;

    HttpServer(HttpServerDef def, Handle handle, AccessLog& log);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and listens (no SO_REUSEPORT: a taken port is an error). False with `error`
    // ("address in use", ...) when it cannot.
    bool Bind(std::string& error);
    int port() const;
    // Starts the threads; returns at once.
    void Start();
    // Stops accepting, ends the threads once their current handlers return, and waits for
    // the answers still owed (the storage bounds how long each takes); those are not sent.
    void Stop();

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace server
