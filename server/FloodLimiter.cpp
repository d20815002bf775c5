// Sliding-window counts; keys idle for a whole window are dropped so memory stays bounded.
#include "FloodLimiter.h"

namespace server {

bool FloodLimiter::Allow(const std::string& key, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    // Every 4096 calls, forget keys that made no attempt within the window.
    if (++calls_ % 4096 == 0) Prune(nowMs);
    auto& times = recent_[key];
    while (!times.empty() && times.front() <= nowMs - windowMs_) times.pop_front();
    if (static_cast<int>(times.size()) >= limit_) return false;
    times.push_back(nowMs);
    return true;
}

std::size_t FloodLimiter::KeyCount() {
    std::lock_guard lock(mutex_);
    return recent_.size();
}

void FloodLimiter::Prune(std::int64_t nowMs) {
    for (auto it = recent_.begin(); it != recent_.end();) {
        if (it->second.empty() || it->second.back() <= nowMs - windowMs_) it = recent_.erase(it);
        else ++it;
    }
}

}  // namespace server
