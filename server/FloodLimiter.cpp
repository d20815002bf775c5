// Sliding-window counts in a list ordered by the latest attempt: keys whose latest attempt
// left the window fall off its front, and a byte count keeps the whole under a ceiling.
#include "FloodLimiter.h"

#include <arpa/inet.h>

#include <cstdio>

namespace server {

FloodLimiter::FloodLimiter(int limit, std::int64_t windowMs, std::size_t ceilingBytes)
    : limit_(limit < 1 ? 1 : limit), windowMs_(windowMs), ceiling_(ceilingBytes) {}

std::size_t FloodLimiter::Cost(const std::string& key, int limit) {
    // The list node (entry and two links), the key's text, the map's node and its key's
    // copy, a bucket, and about 16 bytes of allocator overhead for each of the five blocks.
    constexpr std::size_t kFixed = sizeof(Entry) + 2 * sizeof(void*) + sizeof(std::string) +
                                   sizeof(Order::iterator) + 3 * sizeof(void*) + 5 * 16;
    const std::size_t text = key.size() > 15 ? key.size() + 1 : 0;  // beyond the short-string buffer
    return kFixed + 2 * text + static_cast<std::size_t>(limit) * sizeof(std::int64_t);
}

bool FloodLimiter::Allow(const std::string& key, const std::string& fallbackKey, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    DropExpired(nowMs);
    auto found = index_.find(key);
    if (found != index_.end()) return Count(found->second, nowMs);
    // A sixteenth of the ceiling is kept for the addresses of new keys once the rest is full.
    auto it = Add(key, ceiling_ - ceiling_ / 16);
    if (it == order_.end()) {
        auto fallback = index_.find(fallbackKey);
        it = fallback != index_.end() ? fallback->second : Add(fallbackKey, ceiling_);
    }
    if (it == order_.end()) {
        ++refused_;
        ++refusedFull_;
        return false;
    }
    return Count(it, nowMs);
}

void FloodLimiter::DropExpired(std::int64_t nowMs) {
    while (!order_.empty() && order_.front().last <= nowMs - windowMs_) {
        bytes_ -= Cost(order_.front().key, limit_);
        index_.erase(order_.front().key);
        order_.pop_front();
    }
}

FloodLimiter::Order::iterator FloodLimiter::Add(const std::string& key, std::size_t ceiling) {
    const std::size_t cost = Cost(key, limit_);
    if (bytes_ + cost > ceiling) return order_.end();
    order_.push_back(Entry{key, 0, {}, 0});
    auto it = std::prev(order_.end());
    it->ring.reserve(static_cast<std::size_t>(limit_));
    index_.emplace(key, it);
    bytes_ += cost;
    return it;
}

bool FloodLimiter::Count(Order::iterator it, std::int64_t nowMs) {
    Entry& e = *it;
    if (static_cast<int>(e.ring.size()) < limit_) {
        e.ring.push_back(nowMs);
    } else if (e.ring[e.head] <= nowMs - windowMs_) {
        // The oldest counted attempt left the window: its place takes this one.
        e.ring[e.head] = nowMs;
        e.head = (e.head + 1) % e.ring.size();
    } else {
        ++refused_;
        return false;
    }
    e.last = nowMs;
    order_.splice(order_.end(), order_, it);
    return true;
}

std::string FloodLimiter::AddressKey(const std::string& address) {
    in6_addr a6{};
    if (inet_pton(AF_INET6, address.c_str(), &a6) != 1) return address;
    const unsigned char* b = a6.s6_addr;
    if (IN6_IS_ADDR_V4MAPPED(&a6)) {
        char v4[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, b + 12, v4, sizeof v4);
        return v4;
    }
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%x:%x:%x:%x::/64", b[0] << 8 | b[1], b[2] << 8 | b[3], b[4] << 8 | b[5],
                  b[6] << 8 | b[7]);
    return prefix;
}

std::size_t FloodLimiter::KeyCount() {
    std::lock_guard lock(mutex_);
    return index_.size();
}

std::size_t FloodLimiter::Bytes() {
    std::lock_guard lock(mutex_);
    return bytes_;
}

std::uint64_t FloodLimiter::Refused() {
    std::lock_guard lock(mutex_);
    return refused_;
}

std::uint64_t FloodLimiter::RefusedFull() {
    std::lock_guard lock(mutex_);
    return refusedFull_;
}

}  // namespace server
