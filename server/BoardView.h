// What the boards' web pages and their JSON form show of one board: the game, the period, the rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BoardCache.h"
#include "ScoreStore.h"
#include "util/ScoreWire.h"

namespace server {

// A period as the web addresses name it ("/board/today") and as its tab reads.
struct BoardPeriodName {
    BoardCache::Period period;
    const char* slug;
    const char* caption;
};

// In tab order, as the game's leaderboard lays out its period buttons.
inline constexpr BoardPeriodName kBoardPeriods[] = {
    {BoardCache::Period::kToday, g::utils::score_wire::kToday, "Today"},
    {BoardCache::Period::kLast30Days, g::utils::score_wire::kLast30Days, "30 days"},
    {BoardCache::Period::kAllTime, g::utils::score_wire::kAllTime, "All time"},
};

struct BoardView {
    std::string game;
    BoardPeriodName period = kBoardPeriods[0];
    std::vector<BoardEntry> rows;  // best first, as the board cache keeps them

    // The entry of kBoardPeriods named by `slug`, or null.
    static const BoardPeriodName* PeriodNamed(std::string_view slug);
    // When the board last changed: the latest time a shown row reached its score; nothing
    // for an empty board.
    std::optional<std::int64_t> LastChangeMs() const;
    // "2027-01-03T20:08:40Z"
    static std::string IsoUtc(std::int64_t ms);
    // "3 January 2027, 20:08 UTC"
    static std::string ReadableUtc(std::int64_t ms);
};

}  // namespace server
