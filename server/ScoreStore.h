// The score storage of the server: one interface, on SQLite or on PostgreSQL.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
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

// One upload to keep: `atMs` is milliseconds since 1970 (UTC).
struct Upload {
    std::string game;
    std::string name;
    std::string device;
    std::int64_t score = 0;
    std::int64_t atMs = 0;
};

// Periods as days: a board covers the UTC days [firstDay, lastDay] (days since 1970).
class ScoreStore {
public:
    virtual ~ScoreStore() = default;
    // Called once for each upload handed to AddUploadAsync: with no error once the
    // transaction holding it has committed, else with the failure.
    using Stored = std::function<void(const Upload& upload, std::exception_ptr error)>;
    // Keeps the upload as a row and raises the player's best of that day and of all time.
    // Returns at once: the upload waits for the storage's writer, and `done` runs on the
    // writer's thread (or on the caller's, with StorageUnavailable, when too many wait).
    virtual void AddUploadAsync(Upload upload, Stored done) = 0;
    // The same, returning once the upload is committed; throws its failure.
    void AddUpload(const std::string& game, const std::string& name, const std::string& device, std::int64_t score,
                   std::int64_t atMs);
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
    // `connections` is the PostgreSQL pool's size; at most `queueCapacity` uploads wait
    // for the writer.
    static std::unique_ptr<ScoreStore> Open(const std::string& spec, int connections = kDefaultConnections,
                                            std::size_t queueCapacity = kDefaultQueueCapacity);
    static constexpr int kDefaultConnections = 8;
    static constexpr std::size_t kDefaultQueueCapacity = 4096;
};

// UTC day number of a time in milliseconds since 1970.
inline std::int64_t DayOf(std::int64_t atMs) { return (atMs >= 0 ? atMs : atMs - 86399999) / 86400000; }

}  // namespace server
