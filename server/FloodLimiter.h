// At most N uploads in a sliding window per key (client address and device), in a fixed
// amount of memory whatever the traffic; shared by the worker threads.
#pragma once

#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace server {

class FloodLimiter {
public:
    // The memory the keys may take, whatever the traffic: about 200,000 keys of 10.
    static constexpr std::size_t kDefaultCeilingBytes = 32u << 20;

    FloodLimiter(int limit, std::int64_t windowMs, std::size_t ceilingBytes = kDefaultCeilingBytes);
    // Counts one attempt of `key` at `nowMs`; false when the key already made `limit` in the
    // window. When the keys fill the ceiling, a new key is counted under `fallbackKey` (the
    // client's address alone), which has a reserve of its own; when that is full too, the
    // attempt is refused.
    bool Allow(const std::string& key, const std::string& fallbackKey, std::int64_t nowMs);
    bool Allow(const std::string& key, std::int64_t nowMs) { return Allow(key, key, nowMs); }

    // The part of a client's address that is counted: an IPv4 address whole (also when
    // written IPv4-mapped), an IPv6 address by its /64 prefix, since one machine is given a
    // whole /64. Anything else is returned as it is.
    static std::string AddressKey(const std::string& address);

    std::size_t KeyCount();
    // Bytes the keys take by this class's count (allocator overhead included, roughly).
    std::size_t Bytes();
    // Attempts refused: over the limit, and with no room left even for the address.
    std::uint64_t Refused();
    std::uint64_t RefusedFull();

private:
    struct Entry {
        std::string key;
        std::int64_t last = 0;           // the latest attempt counted
        std::vector<std::int64_t> ring;  // the counted attempts' times, oldest at `head`
        std::size_t head = 0;
    };
    using Order = std::list<Entry>;  // least recently counted first

    static std::size_t Cost(const std::string& key, int limit);
    void DropExpired(std::int64_t nowMs);
    bool Count(Order::iterator it, std::int64_t nowMs);
    // Adds a key when its cost fits under `ceiling`; end() when it does not.
    Order::iterator Add(const std::string& key, std::size_t ceiling);

    const int limit_;
    const std::int64_t windowMs_;
    const std::size_t ceiling_;
    std::mutex mutex_;
    Order order_;
    std::unordered_map<std::string, Order::iterator> index_;
    std::size_t bytes_ = 0;
    std::uint64_t refused_ = 0, refusedFull_ = 0;
};

}  // namespace server
