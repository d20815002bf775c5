// Test helper: a plain TCP connection to a loopback port from a chosen 127.x.y.z source, for
// requests no HTTP client library would send (slow, pipelined, oversized, malformed).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class LoopbackSocket {
public:
    // Connects to 127.0.0.1:port from `from` (any address of 127/8 is this machine's).
    explicit LoopbackSocket(int port, const char* from = "127.0.0.1") {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        inet_pton(AF_INET, from, &a.sin_addr);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
        a.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~LoopbackSocket() {
        if (fd_ >= 0) close(fd_);
    }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    bool connected() const { return connected_; }

    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }

    // What arrives until the peer closes or `ms` pass; closed() tells which.
    std::string ReadAll(int ms) {
        std::string got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!closed_) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            ReadSome(got, static_cast<int>(left.count()));
        }
        return got;
    }
    bool closed() const { return closed_; }

    // Sends `head`, then `total` bytes of `fill` as fast as the peer takes them, reading
    // meanwhile; stops when the peer closes or `ms` pass. Returns what was read.
    std::string Stream(std::string_view head, std::string_view fill, std::size_t total, int ms, std::size_t* sent = nullptr) {
        std::string got;
        std::size_t done = 0;
        if (!Send(head)) return got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!closed_ && done < total && std::chrono::steady_clock::now() < end) {
            pollfd p{fd_, POLLIN | POLLOUT, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            if (p.revents & (POLLIN | POLLHUP | POLLERR)) ReadSome(got, 0);
            if (closed_ || !(p.revents & POLLOUT)) continue;
            const std::size_t n = std::min(fill.size(), total - done);
            ssize_t w = send(fd_, fill.data(), n, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (w < 0 && errno != EAGAIN) break;
            if (w > 0) done += static_cast<std::size_t>(w);
        }
        if (sent) *sent = done;
        got += ReadAll(2000);
        return got;
    }

private:
    void ReadSome(std::string& got, int ms) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return;
        char buf[65536];
        ssize_t n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) got.append(buf, static_cast<size_t>(n));
        else if (n == 0 || (errno != EAGAIN && errno != EINTR)) closed_ = true;
    }

    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
};

// The replies in a byte stream, each cut by its Content-Length.
struct HttpReply {
    int status = 0;
    std::string head, body;
};
inline std::vector<HttpReply> ParseReplies(std::string_view bytes, bool bodies = true) {
    std::vector<HttpReply> out;
    while (!bytes.empty()) {
        const auto end = bytes.find("\r\n\r\n");
        if (end == std::string_view::npos || bytes.substr(0, 9).find("HTTP/1.") != 0) break;
        HttpReply r;
        r.head = std::string(bytes.substr(0, end + 4));
        r.status = std::atoi(r.head.c_str() + 9);
        std::size_t length = 0;
        const auto cl = r.head.find("Content-Length: ");
        if (cl != std::string::npos) length = std::stoul(r.head.substr(cl + 16));
        if (!bodies) length = 0;
        bytes.remove_prefix(end + 4);
        r.body = std::string(bytes.substr(0, length));
        bytes.remove_prefix(std::min(length, bytes.size()));
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace testing_support
