// At most N uploads in a sliding minute per (client address, device); shared by worker threads.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class FloodLimiter {
public:
    FloodLimiter(int limit, std::int64_t windowMs) : limit_(limit), windowMs_(windowMs) {}
    // Counts one attempt at `nowMs`; false when the key already made `limit` in the window.
    bool Allow(const std::string& key, std::int64_t nowMs);
    std::size_t KeyCount();

private:
    void Prune(std::int64_t nowMs);

    int limit_;
    std::int64_t windowMs_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<std::int64_t>> recent_;
    std::uint64_t calls_ = 0;
};

}  // namespace server
