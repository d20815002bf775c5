// What the HTTP client needs of a transport: start, cancel and poll GET transfers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// Limits every transfer keeps, so a dead network never leaves a screen waiting forever.
struct HttpLimits {
    long connectTimeoutMs = 10000;   // a server that does not accept within 10 s is down
    long totalTimeoutMs = 30000;     // nothing the game fetches takes longer than 30 s
    std::size_t maxBytes = 4u << 20; // the largest reply (a catalogue, an icon) is far below 4 MiB
};

// How a transfer ended. `ok` means the transport delivered a reply (any status).
struct HttpResult {
    bool ok = false;
    long status = 0;       // HTTP status, 0 for file:// reads and transport errors
    std::string error;     // empty when ok
    std::string body;
};

class HttpBackend {
public:
    virtual ~HttpBackend() = default;
    // Starts a GET of `url`; the result comes out of Poll under the same id.
    virtual void Start(std::uint64_t id, const std::string& url, const HttpLimits& limits) = 0;
    // Drops a transfer that is still running and frees what it holds; unknown ids are ignored.
    virtual void Cancel(std::uint64_t id) = 0;
    // Advances every transfer without blocking and appends the ones that ended.
    virtual void Poll(std::vector<std::pair<std::uint64_t, HttpResult>>& finished) = 0;
    // Transfers started and neither finished nor cancelled.
    virtual std::size_t ActiveCount() const = 0;
};

}  // namespace eng
