// The connection loop (wait for a request, read its head, answer, again) with its timers,
// and the acceptor with its caps.
#include "HttpServer.h"

#include <utility>  // before Asio, whose awaitable.hpp needs std::exchange

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Metrics.h"

namespace server {
namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// A connection's read buffer holds at most a head and what was pipelined behind it.
constexpr std::size_t kReadBufferExtra = 16 * 1024;
// Bytes of an unparsable request line shown in its log line.
constexpr std::size_t kLoggedStartBytes = 200;
constexpr std::size_t kDrainChunk = 16 * 1024;

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// IPv4 clients of a dual-stack socket appear as ::ffff:a.b.c.d; they are counted as a.b.c.d.
net::ip::address Plain(const net::ip::address& a) {
    if (a.is_v6() && a.to_v6().is_v4_mapped()) return net::ip::make_address_v4(net::ip::v4_mapped, a.to_v6());
    return a;
}

}  // namespace

class Connection;

class HttpServer::Impl {
public:
    Impl(HttpServerDef d, Handle h, AccessLog& l) : def(std::move(d)), handle(std::move(h)), log(l), ioc(def.threads) {
        if (!def.routeLabel) def.routeLabel = [](const std::string&) { return std::string("other"); };
        if (!def.trustedProxy.empty()) proxy = Plain(net::ip::make_address(def.trustedProxy));
    }

    // Counts a new connection in, or says why not.
    bool Admit(const std::string& peer, bool exempt, const char*& why) {
        std::lock_guard lock(capMutex);
        if (open >= def.maxConnections) {
            why = "too many connections";
            return false;
        }
        int& mine = perClient[peer];
        if (!exempt && mine >= def.maxConnectionsPerClient) {
            if (mine == 0) perClient.erase(peer);
            why = "too many connections from this address";
            return false;
        }
        ++mine;
        ++open;
        return true;
    }
    void Leave(const std::string& peer) {
        std::lock_guard lock(capMutex);
        auto it = perClient.find(peer);
        if (it != perClient.end() && --it->second <= 0) perClient.erase(it);
        --open;
    }
    void Record(const AccessEntry& e, const std::string& route) {
        log.Write(e);
        auto& m = Metrics::Shared();
        m.Add(metric::kRequests, {{"path", route}, {"status", std::to_string(e.status)}});
        m.Observe(metric::kRequestSeconds, {}, e.ms / 1000.0);
    }
    void Accept();
    void OnAccepted(tcp::socket socket);
    // Answers from other threads (a batch of uploads at once) wait here, and one task on
    // the event loop hands them all to their connections: one thread woken, not one each.
    void Deliver(std::function<void()> task) {
        bool first = false;
        {
            std::lock_guard lock(inboxMutex);
            first = inbox.empty();
            inbox.push_back(std::move(task));
        }
        if (first) net::post(ioc, [this] {
            std::vector<std::function<void()>> tasks;
            {
                std::lock_guard lock(inboxMutex);
                tasks.swap(inbox);
            }
            for (auto& t : tasks) t();
        });
    }
    // An answer owed by `handle`, until every copy of its function is gone (answered or
    // dropped). Stop waits for them all, since an answer posts to the event loop.
    struct Owed {
        explicit Owed(Impl& s) : server(s) {
            std::lock_guard lock(server.owedMutex);
            ++server.owed;
        }
        ~Owed() {
            std::lock_guard lock(server.owedMutex);
            if (--server.owed == 0) server.allPaid.notify_all();
        }
        Impl& server;
        std::atomic<bool> answered{false};
        // The thread running `handle`, while it runs, and the answer it gave meanwhile.
        std::thread::id handler;
        std::atomic<bool> handling{false};
        std::optional<HttpResponse> now;
    };

    HttpServerDef def;
    Handle handle;
    AccessLog& log;
    std::optional<net::ip::address> proxy;
    std::mutex capMutex;
    std::unordered_map<std::string, int> perClient;
    std::atomic<int> open{0};
    std::mutex owedMutex;
    std::condition_variable allPaid;
    int owed = 0;
    // Destroyed before the members above: pending handlers hold connections that leave.
    net::io_context ioc;
    tcp::acceptor acceptor{ioc};
    net::steady_timer acceptRetry{ioc};
    std::vector<std::thread> threads;
    // After the event loop: answers still here at the end hold connections, whose sockets
    // must close while it exists.
    std::mutex inboxMutex;
    std::vector<std::function<void()>> inbox;
};

// One client connection. Every handler runs on the connection's strand; a timer guards
// each phase, and its expiry cancels (idle, head) or closes (write, linger) the socket.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(HttpServer::Impl& server, tcp::socket socket, net::ip::address peer)
        : server_(server), def_(server.def), socket_(std::move(socket)), timer_(socket_.get_executor()),
          buffer_(def_.maxHeadBytes + kReadBufferExtra), peerAddress_(peer), peer_(peer.to_string()) {}
    ~Connection() { server_.Leave(peer_); }

    // The first request's head is due within the head time-out of the connection's start.
    void Start() {
        Arm(Phase::kHead, def_.headTimeout);
        ReadHead();
    }

private:
    enum class Phase { kIdle, kHead, kWrite, kLinger };

    void Arm(Phase phase, std::chrono::milliseconds d) {
        phase_ = phase;
        expired_ = false;
        const unsigned generation = ++generation_;
        timer_.expires_after(d);
        timer_.async_wait([self = shared_from_this(), generation](beast::error_code ec) {
            if (ec || generation != self->generation_) return;
            self->expired_ = true;
            beast::error_code ignored;
            if (self->phase_ == Phase::kIdle || self->phase_ == Phase::kHead) self->socket_.cancel(ignored);
            else self->socket_.close(ignored);
        });
    }

    void WaitForRequest() {
        if (buffer_.size() > 0) {  // pipelined: the next head is already here
            Arm(Phase::kHead, def_.headTimeout);
            ReadHead();
            return;
        }
        buffer_.shrink_to_fit();  // an idle connection holds no buffer nor the last head
        parser_.reset();
        Arm(Phase::kIdle, def_.idleTimeout);
        socket_.async_wait(tcp::socket::wait_read, [self = shared_from_this()](beast::error_code ec) {
            if (ec) return self->Close();
            self->Arm(Phase::kHead, self->def_.headTimeout);
            self->ReadHead();
        });
    }

    void ReadHead() {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(def_.maxHeadBytes));
        // Bodies are refused by their declared size, never read. (Boost 1.74 takes "none" for
        // no limit as a limit below every length.)
        parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
        http::async_read_header(socket_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHead(ec); });
    }

    void OnHead(beast::error_code ec) {
        started_ = Clock::now();
        entry_ = AccessEntry{};
        entry_.client = peer_;
        if (ec) return OnBadHead(ec);
        const auto& req = parser_->get();
        const std::string target(req.target());
        const auto q = target.find('?');
        HttpRequest r;
        r.method = std::string(req.method_string());
        r.path = target.substr(0, q);
        r.query = q == std::string::npos ? std::string() : target.substr(q + 1);
        r.client = ClientOf(req);
        r.nowMs = NowMs();
        entry_.client = r.client;
        entry_.method = r.method;
        entry_.path = r.path;
        route_ = def_.routeLabel(r.path);
        keepAlive_ = req.keep_alive();
        head_ = r.method == "HEAD";
        const auto lines = static_cast<std::size_t>(std::distance(req.begin(), req.end()));
        const bool body = parser_->chunked() || (parser_->content_length() && *parser_->content_length() > 0);
        if (lines > def_.maxHeaderLines)
            return Refuse(431, "more than " + std::to_string(def_.maxHeaderLines) + " header lines");
        // The services take GET alone, so a body is never read: the connection closes instead.
        if (body && r.method != "GET" && r.method != "HEAD") return Refuse(405, "a request body is not read");
        if (body) return Refuse(413, "a request body is not read");
        // An answer given while `handle` runs is written here at once; one that comes later,
        // from another thread (an upload's, from the storage's writer), goes through the
        // event loop to this connection's strand. Only the first answer counts.
        auto owed = std::make_shared<HttpServer::Impl::Owed>(server_);
        owed->handler = std::this_thread::get_id();
        // The connection is let go before the debt: once the last debt is paid, Stop returns
        // and the server goes, so nothing of it may be touched after, by any thread.
        struct Held {
            std::shared_ptr<HttpServer::Impl::Owed> owed;
            std::shared_ptr<Connection> self;  // destroyed first
        };
        auto answer = [held = Held{owed, shared_from_this()}](HttpResponse out) {
            const auto& owed = held.owed;
            const std::shared_ptr<Connection>& self = held.self;
            if (owed->answered.exchange(true)) return;
            if (owed->handling && std::this_thread::get_id() == owed->handler) {
                owed->now = std::move(out);
                return;
            }
            self->server_.Deliver([self, out = std::move(out)]() mutable {
                // Deferred from the event loop's own thread: each strand's turn is queued on
                // this thread instead of waking another thread for every answer.
                net::defer(self->socket_.get_executor(), [self, out = std::move(out)]() mutable {
                    self->entry_.note = out.note;
                    self->Reply(std::move(out), false);
                });
            });
        };
        owed->handling = true;
        try {
            server_.handle(r, answer);
        } catch (const std::exception& e) {
            HttpResponse out{500, "false internal error"};
            out.note = e.what();
            answer(std::move(out));
        }
        owed->handling = false;
        if (owed->now) {
            entry_.note = owed->now->note;
            Reply(std::move(*owed->now), false);
        }
    }

    // No head: a clean close, a time-out, a head too large or one that does not parse.
    void OnBadHead(beast::error_code ec) {
        const bool received = buffer_.size() > 0 || parser_->got_some();
        const auto& req = parser_->get();
        head_ = false;
        if (req.method_string().empty()) {  // not even a request line
            entry_.method = "-";
            entry_.path = StartLine();
            route_ = "none";
        } else {
            const std::string target(req.target());
            entry_.method = std::string(req.method_string());
            entry_.path = target.substr(0, target.find('?'));
            route_ = def_.routeLabel(entry_.path);
        }
        if (!received && (ec == http::error::end_of_stream || expired_ || ec == net::error::operation_aborted ||
                          ec == net::error::connection_reset || ec == net::error::eof))
            return Close();
        if (expired_) return Refuse(408, "request head not complete in time");
        if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
            return Refuse(431, "request head over " + std::to_string(def_.maxHeadBytes) + " bytes");
        if (ec == http::error::end_of_stream || ec == http::error::partial_message || ec == net::error::eof ||
            ec == net::error::connection_reset)
            return Close();  // gone halfway through a head: nobody to answer
        Refuse(400, "malformed request: " + ec.message());
    }

    std::string StartLine() const {
        const auto data = buffer_.cdata();
        std::string_view bytes(static_cast<const char*>(data.data()), data.size());
        const auto end = bytes.find_first_of("\r\n");
        return std::string(bytes.substr(0, std::min({end, bytes.size(), kLoggedStartBytes})));
    }

    std::string ClientOf(const http::request<http::empty_body>& req) const {
        if (!server_.proxy || Plain(peerAddress_) != *server_.proxy) return peer_;
        // The proxy appends the address it saw, to the last such line or as a line of its own;
        // everything before it is the client's own word.
        const auto lines = req.equal_range("X-Forwarded-For");
        if (lines.first == lines.second) return peer_;
        beast::string_view last;
        for (auto it = lines.first; it != lines.second; ++it) last = it->value();
        std::string_view v(last.data(), last.size());
        const auto comma = v.rfind(',');
        if (comma != std::string_view::npos) v.remove_prefix(comma + 1);
        while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
        beast::error_code ec;
        const auto a = net::ip::make_address(std::string(v), ec);
        return ec ? peer_ : Plain(a).to_string();
    }

    void Refuse(int status, std::string why) {
        entry_.note = std::move(why);
        keepAlive_ = false;
        Reply({status, "false " + std::string(http::obsolete_reason(static_cast<http::status>(status)))}, true);
    }

    void Reply(HttpResponse out, bool fromHttpLayer) {
        entry_.status = out.status;
        // After an error what follows on the connection cannot be trusted to start a request.
        close_ = fromHttpLayer || out.status >= 400 || !keepAlive_;
        out_ = "HTTP/1.1 " + std::to_string(out.status) + " " +
               std::string(http::obsolete_reason(static_cast<http::status>(out.status))) +
               "\r\nContent-Type: " + out.contentType + "\r\nContent-Length: " + std::to_string(out.body.size()) +
               "\r\n";
        if (out.status == 405) out_ += "Allow: GET, HEAD\r\n";
        for (const auto& [field, value] : out.headers)
            if (field.find_first_of("\r\n:") == std::string::npos && value.find_first_of("\r\n") == std::string::npos)
                out_ += field + ": " + value + "\r\n";
        if (close_) out_ += "Connection: close\r\n";
        out_ += "\r\n";
        if (!head_) out_ += out.body;
        Arm(Phase::kWrite, def_.writeTimeout);
        net::async_write(socket_, net::buffer(out_),
                         [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnWritten(ec); });
    }

    void OnWritten(beast::error_code ec) {
        entry_.ms = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
        if (ec) entry_.note += std::string(entry_.note.empty() ? "" : "; ") + "reply not written: " + ec.message();
        server_.Record(entry_, route_);
        out_.clear();
        out_.shrink_to_fit();
        if (ec) return Close();
        if (close_) return Linger();
        WaitForRequest();
    }

    // Half-close, then read and drop what the client still sends (a body never read), so
    // that closing does not reset the connection before the client has read the reply.
    void Linger() {
        beast::error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_send, ignored);
        buffer_.clear();
        buffer_.shrink_to_fit();
        drain_ = std::make_unique<char[]>(kDrainChunk);
        Arm(Phase::kLinger, def_.lingerTimeout);
        Drain();
    }
    void Drain() {
        socket_.async_read_some(net::buffer(drain_.get(), kDrainChunk),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    self->drained_ += n;
                                    if (ec || self->drained_ >= self->def_.lingerBytes) return self->Close();
                                    self->Drain();
                                });
    }

    void Close() {
        ++generation_;
        beast::error_code ignored;
        timer_.cancel();
        socket_.close(ignored);
    }

    HttpServer::Impl& server_;
    const HttpServerDef& def_;
    tcp::socket socket_;
    net::steady_timer timer_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::empty_body>> parser_;
    net::ip::address peerAddress_;
    std::string peer_;
    Phase phase_ = Phase::kHead;
    bool expired_ = false;
    unsigned generation_ = 0;
    Clock::time_point started_;
    AccessEntry entry_;
    std::string route_;
    std::string out_;
    bool keepAlive_ = true, head_ = false, close_ = false;
    std::unique_ptr<char[]> drain_;
    std::size_t drained_ = 0;
};

void HttpServer::Impl::Accept() {
    acceptor.async_accept(net::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted || !acceptor.is_open()) return;
        if (ec) {
            // Out of descriptors, most likely: the connection waits in the backlog meanwhile.
            log.Write({"-", "-", "-", 503, 0, "accept failed: " + ec.message()});
            acceptRetry.expires_after(std::chrono::milliseconds(50));
            acceptRetry.async_wait([this](beast::error_code e) {
                if (!e) Accept();
            });
            return;
        }
        OnAccepted(std::move(socket));
        Accept();
    });
}

void HttpServer::Impl::OnAccepted(tcp::socket socket) {
    beast::error_code ec;
    const auto peer = Plain(socket.remote_endpoint(ec).address());
    if (ec) return;
    const char* why = "";
    if (!Admit(peer.to_string(), proxy && peer == *proxy, why)) {
        Metrics::Shared().Add(metric::kRefusedConnections, {{"reason", why}});
        log.Write({peer.to_string(), "-", "-", 503, 0, std::string("connection closed: ") + why});
        return;
    }
    // Small replies: without this, Nagle and delayed acks add 40 ms to each one.
    socket.set_option(tcp::no_delay(true), ec);
    std::make_shared<Connection>(*this, std::move(socket), peer)->Start();
}

HttpServer::HttpServer(HttpServerDef def, Handle handle, AccessLog& log)
    : impl_(std::make_unique<Impl>(std::move(def), std::move(handle), log)) {}

HttpServer::~HttpServer() {
    Stop();
    Metrics::Shared().SetSource(metric::kOpenConnections, nullptr);
}

bool HttpServer::Bind(std::string& error) {
    beast::error_code ec;
    const auto address = net::ip::make_address(impl_->def.listen, ec);
    if (ec) {
        error = "not an IP address: " + impl_->def.listen;
        return false;
    }
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(impl_->def.port));
    auto& a = impl_->acceptor;
    a.open(endpoint.protocol(), ec);
    // SO_REUSEADDR lets a restarted server bind beside connections in TIME_WAIT; unlike
    // SO_REUSEPORT it never lets two servers listen on one port.
    if (!ec) a.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(endpoint, ec);
    if (!ec) a.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        error = ec == net::error::address_in_use ? "address in use" : ec.message();
        beast::error_code ignored;
        a.close(ignored);
        return false;
    }
    auto* impl = impl_.get();
    Metrics::Shared().SetSource(metric::kOpenConnections, [impl] { return double(impl->open.load()); });
    return true;
}

int HttpServer::port() const {
    beast::error_code ec;
    const auto e = impl_->acceptor.local_endpoint(ec);
    return ec ? 0 : e.port();
}

void HttpServer::Start() {
    impl_->Accept();
    for (int i = 0; i < impl_->def.threads; ++i) {
        impl_->threads.emplace_back([impl = impl_.get()] {
            for (;;) {
                try {
                    impl->ioc.run();
                    return;
                } catch (const std::exception& e) {
                    impl->log.Write({"-", "-", "-", 500, 0, std::string("event loop: ") + e.what()});
                }
            }
        });
    }
}

void HttpServer::Stop() {
    impl_->ioc.stop();
    for (auto& t : impl_->threads) t.join();
    impl_->threads.clear();
    {
        std::unique_lock lock(impl_->owedMutex);
        impl_->allPaid.wait(lock, [&] { return impl_->owed == 0; });
    }
    std::vector<std::function<void()>> undelivered;
    {
        std::lock_guard lock(impl_->inboxMutex);
        undelivered.swap(impl_->inbox);
    }
    beast::error_code ignored;
    impl_->acceptor.close(ignored);
}

}  // namespace server
