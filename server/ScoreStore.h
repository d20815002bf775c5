// The score storage of the server: one interface, on SQLite or on PostgreSQL.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

// One line of a board: a player (name, device) with their best score of the period.
struct BoardEntry {
    std::string name;
    std::string device;
    std::int64_t score = 0;
    std::int64_t atMs = 0;  // when the player first reached that score in the period
};

// The storage did not answer in time or cannot be reached (a frozen or stopped database):
// the request is answered 503 and may be tried again.
class StorageUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A player's place on a board: 1 for the best, with their best score of the period.
struct PlayerRank {
    std::int64_t rank = 0;
    std::int64_t score = 0;
};

// Periods as days: a board covers the UTC days [firstDay, lastDay] (days since 1970).
class ScoreStore {
public:
    virtual ~ScoreStore() = default;
    // Keeps the upload as a row and raises the player's best of that day and of all time.
    // `atMs` is milliseconds since 1970 (UTC). Throws on a storage failure.
    virtual void AddUpload(const std::string& game, const std::string& name, const std::string& device,
                           std::int64_t score, std::int64_t atMs) = 0;
    // At most `limit` players, best first, ties to the earlier upload of that score.
    virtual std::vector<BoardEntry> Board(const std::string& game, std::int64_t firstDay, std::int64_t lastDay,
                                          int limit) = 0;
    virtual std::vector<BoardEntry> AllTime(const std::string& game, int limit) = 0;
    // The place of one player (name and device) on the board of the days or of all time,
    // counted as the boards order; nothing when they have no score there.
    virtual std::optional<PlayerRank> Rank(const std::string& game, std::int64_t firstDay, std::int64_t lastDay,
                                           const std::string& name, const std::string& device) = 0;
    virtual std::optional<PlayerRank> AllTimeRank(const std::string& game, const std::string& name,
                                                  const std::string& device) = 0;
    // Rows kept for the game (every upload).
    virtual std::int64_t UploadCount(const std::string& game) = 0;
    // Asks the storage for one small answer; throws when it cannot give one (for /health).
    virtual void Ping() = 0;

    // "sqlite:PATH" or "postgresql://..." (also "postgres://"); throws with a clear message.
    // `connections` is the PostgreSQL pool's size.
    static std::unique_ptr<ScoreStore> Open(const std::string& spec, int connections = kDefaultConnections);
    static constexpr int kDefaultConnections = 8;
};

// UTC day number of a time in milliseconds since 1970.
inline std::int64_t DayOf(std::int64_t atMs) { return (atMs >= 0 ? atMs : atMs - 86399999) / 86400000; }

}  // namespace server
