// Boards kept in memory and merged in place; one reader at a time refreshes a board from
// the storage, and uploads that land during that read are merged into its result.
#include "BoardCache.h"

namespace server {
namespace {

// Board order: higher score first, then the earlier time.
bool Ahead(const BoardEntry& a, const BoardEntry& b) {
    return a.score > b.score || (a.score == b.score && a.atMs < b.atMs);
}

}  // namespace

struct BoardCache::Board {
    std::string game;
    Period period = Period::kAllTime;
    std::mutex refresh;  // held by the one reader that reads the board from the storage
    std::mutex mutex;    // guards the fields below
    bool valid = false;
    std::int64_t day = 0;      // the UTC day the board was read for
    std::int64_t readAtMs = 0; // when it was read
    std::vector<BoardEntry> rows;
    std::string text;
    std::uint64_t revision = 0;  // moves on with every change of rows and text
    bool refreshing = false;
    std::vector<BoardEntry> missed;  // uploads recorded while a refresh reads the storage
};

BoardCache::BoardCache(ScoreStore& store, const std::set<std::string>& games, int size) : store_(store), size_(size) {
    for (const auto& game : games)
        for (Period p : {Period::kToday, Period::kLast30Days, Period::kAllTime}) {
            auto b = std::make_unique<Board>();
            b->game = game;
            b->period = p;
            boards_[{game, p}] = std::move(b);
        }
}

BoardCache::~BoardCache() = default;

BoardCache::Board* BoardCache::Find(const std::string& game, Period period) {
    auto it = boards_.find({game, period});
    return it == boards_.end() ? nullptr : it->second.get();
}

void BoardCache::Render(Board& b) {
    ++b.revision;
    b.text = "true01";
    for (std::size_t i = 0; i < b.rows.size(); ++i) {
        if (i) b.text += '\n';
        b.text += b.rows[i].name;
        b.text += '#';
        b.text += std::to_string(b.rows[i].score);
    }
}

// Called with b.mutex held and b.valid.
void BoardCache::Merge(Board& b, const BoardEntry& e) {
    if (b.period != Period::kAllTime) {
        const std::int64_t day = DayOf(e.atMs);
        const std::int64_t first = b.period == Period::kToday ? b.day : b.day - 29;
        if (day < first) return;  // before the board's days: not part of it
        if (day > b.day) {        // the day has turned: the next read starts afresh
            b.valid = false;
            return;
        }
    }
    auto& rows = b.rows;
    std::size_t i = 0;
    while (i < rows.size() && !(rows[i].name == e.name && rows[i].device == e.device)) ++i;
    if (i < rows.size()) {
        if (!Ahead(e, rows[i])) return;  // not a new best of the period
        rows[i].score = e.score;
        rows[i].atMs = e.atMs;
    } else {
        // With a full board, a player missing from it had a best behind the last line, so
        // the upload enters only when it beats that line; with room left, every player of
        // the period is on the board already.
        if (static_cast<int>(rows.size()) < size_) rows.push_back(e);
        else if (!rows.empty() && Ahead(e, rows.back())) rows.back() = e;
        else return;
        i = rows.size() - 1;
    }
    for (; i > 0 && Ahead(rows[i], rows[i - 1]); --i) std::swap(rows[i], rows[i - 1]);
    Render(b);
}

void BoardCache::Record(const std::string& game, const std::string& name, const std::string& device,
                        std::int64_t score, std::int64_t atMs) {
    const BoardEntry e{name, device, score, atMs};
    for (Period p : {Period::kToday, Period::kLast30Days, Period::kAllTime}) {
        Board* b = Find(game, p);
        if (!b) continue;
        std::lock_guard lock(b->mutex);
        if (b->refreshing) b->missed.push_back(e);
        if (b->valid) Merge(*b, e);
    }
}

std::string BoardCache::Text(const std::string& game, Period period, std::int64_t nowMs) {
    std::string text = "true01";
    Read(game, period, nowMs, [&](const Board& b) { text = b.text; });
    return text;
}

bool BoardCache::RowsIfChanged(const std::string& game, Period period, std::int64_t nowMs, std::uint64_t& revision,
                               std::vector<BoardEntry>& rows) {
    bool changed = false;
    Read(game, period, nowMs, [&](const Board& b) {
        if (b.revision == revision) return;
        rows = b.rows;
        revision = b.revision;
        changed = true;
    });
    return changed;
}

void BoardCache::Read(const std::string& game, Period period, std::int64_t nowMs,
                      const std::function<void(const Board&)>& take) {
    Board* b = Find(game, period);
    if (!b) return;
    const std::int64_t today = DayOf(nowMs);
    // Usable: read for this day (any day for the all-time board). Fresh: read recently.
    auto usable = [&] { return b->valid && (period == Period::kAllTime || b->day == today); };
    auto fresh = [&] { return nowMs - b->readAtMs < kMaxAgeMs && b->readAtMs - nowMs < kMaxAgeMs; };
    std::unique_lock refresh(b->refresh, std::defer_lock);
    {
        std::lock_guard lock(b->mutex);
        if (usable()) {
            if (fresh()) return take(*b);
            // Only older than kMaxAgeMs: while another reader refreshes it, serve it as it is
            // (it holds every upload of this server).
            if (!refresh.try_lock()) return take(*b);
        }
    }
    if (!refresh.owns_lock()) {
        refresh.lock();
        std::lock_guard lock(b->mutex);
        if (usable() && fresh()) return take(*b);  // refreshed while this reader waited
    }
    {
        std::lock_guard lock(b->mutex);
        b->refreshing = true;
        b->missed.clear();
    }
    std::vector<BoardEntry> rows;
    try {
        if (period == Period::kToday) rows = store_.Board(game, today, today, size_);
        else if (period == Period::kLast30Days) rows = store_.Board(game, today - 29, today, size_);
        else rows = store_.AllTime(game, size_);
    } catch (...) {
        std::lock_guard lock(b->mutex);
        b->refreshing = false;
        b->missed.clear();
        throw;
    }
    std::lock_guard lock(b->mutex);
    b->rows = std::move(rows);
    b->day = today;
    b->readAtMs = nowMs;
    b->valid = true;
    Render(*b);
    // Uploads committed after the storage was read but recorded before now; merging one
    // that the read already saw changes nothing.
    for (const auto& e : b->missed)
        if (b->valid) Merge(*b, e);
    b->missed.clear();
    b->refreshing = false;
    take(*b);
}

}  // namespace server
