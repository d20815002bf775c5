// The boards' web addresses: "/" and "/board/PERIOD" as pages, "/board/PERIOD.json" as JSON.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "BoardCache.h"
#include "RequestHandler.h"

namespace server {

class BoardRoutes {
public:
    // The reply for a decoded path that is one of the boards' addresses, else nothing. The
    // pages show the first of `games` (the server's game); "/" is today's board. Replies
    // carry a strict Content-Security-Policy and may be cached for a second, as long as
    // the board cache keeps a board before reading it again.
    static std::optional<HttpResponse> Serve(const std::string& path, BoardCache& boards,
                                             const std::set<std::string>& games, std::int64_t nowMs);
};

}  // namespace server
