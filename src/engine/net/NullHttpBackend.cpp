// Null HTTP transport: answers every request with a network error, one frame later.
#include "engine/net/NullHttpBackend.h"

#include <algorithm>

namespace eng {

void NullHttpBackend::Start(std::uint64_t id, const std::string&, const HttpLimits&) { pending_.push_back(id); }

void NullHttpBackend::Cancel(std::uint64_t id) {
    pending_.erase(std::remove(pending_.begin(), pending_.end(), id), pending_.end());
}

void NullHttpBackend::Poll(std::vector<std::pair<std::uint64_t, HttpResult>>& finished) {
    for (auto id : pending_) finished.push_back({id, HttpResult{false, 0, "no network", {}}});
    pending_.clear();
}

}  // namespace eng
