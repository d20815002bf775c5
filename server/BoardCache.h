// The boards' texts kept in memory: each upload this server stores is merged in place, and a
// board is read again from the storage when its day turns or when it is older than kMaxAgeMs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "ScoreStore.h"

namespace server {

// A reply to a board request reflects every upload that this server has answered "true01"
// before the request arrived. Uploads made through another server on the same database
// (or written straight into the storage) show within kMaxAgeMs.
class BoardCache {
public:
    enum class Period { kToday, kLast30Days, kAllTime };
    static constexpr std::int64_t kMaxAgeMs = 1000;

    BoardCache(ScoreStore& store, const std::set<std::string>& games, int size);
    ~BoardCache();

    // "true01" and the board's lines, for a game given at construction. Throws when the
    // board has to be read and the storage fails.
    std::string Text(const std::string& game, Period period, std::int64_t nowMs);
    // The same board as rows, best first, for pages made from it: when the board changed
    // since `revision` (0 at first), fills `rows`, moves `revision` on and returns true;
    // else leaves both. Nothing for an unknown game. Throws as Text does.
    bool RowsIfChanged(const std::string& game, Period period, std::int64_t nowMs, std::uint64_t& revision,
                       std::vector<BoardEntry>& rows);
    // Merges an upload that the storage has just committed.
    void Record(const std::string& game, const std::string& name, const std::string& device, std::int64_t score,
                std::int64_t atMs);

private:
    struct Board;
    Board* Find(const std::string& game, Period period);
    // Brings the board up to date as Text promises, then calls `take` with its lock held.
    void Read(const std::string& game, Period period, std::int64_t nowMs, const std::function<void(const Board&)>& take);
    void Merge(Board& b, const BoardEntry& e);
    void Render(Board& b);

    ScoreStore& store_;
    const int size_;
    // Made at construction and never changed, so looking a board up takes no lock.
    std::map<std::pair<std::string, Period>, std::unique_ptr<Board>> boards_;
};

}  // namespace server
