// The boards' web addresses: "/" and "/board/PERIOD" as pages, "/board/PERIOD.json" as JSON.
#pragma once

#include <cstdint>
#include <iterator>
#include <mutex>
#include <set>
#include <string>

#include "BoardCache.h"
#include "BoardView.h"

namespace server {

struct HttpResponse;

// Thread-safe, as RequestHandler is. Each page and JSON text is made again only when its
// board changed, so a busy board costs a copy of a string like the protocol's table.
class BoardRoutes {
public:
    // The pages show the first of `games` (the server's game).
    BoardRoutes(BoardCache& boards, const std::set<std::string>& games);

    // Fills `out` and returns true for a decoded path that is one of the boards' addresses
    // ("/" is today's board). Replies carry a strict Content-Security-Policy and may be
    // cached for a second, as long as the board cache keeps a board before reading it again.
    bool Serve(const std::string& path, std::int64_t nowMs, HttpResponse& out);

private:
    // One page or JSON text, with the board revision it was made from.
    struct Made {
        std::mutex mutex;
        std::uint64_t revision = 0;
        std::string body;
    };
    std::string Body(const BoardPeriodName& period, bool json, std::int64_t nowMs);

    BoardCache& boards_;
    const std::string game_;
    Made made_[std::size(kBoardPeriods)][2];  // by period, then page (0) or JSON (1)
};

}  // namespace server
