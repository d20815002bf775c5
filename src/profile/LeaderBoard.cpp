// The leaderboard content: filling its rows from a table, its references in copies.
#include "profile/LeaderBoard.h"

#include "engine/core/GameObject.h"


// Writes score entries into the rows by position, stopping at the shorter list, and repoints the
// board's handles when it is cloned. A malformed entry blanks its row but keeps its rank, so the
// next entry does not move up.
void LeaderBoard::ShowTable(const std::vector<ScoreEntry>& entries,
                            const std::function<std::string(const std::string&)>& formatScore) {
    for (std::size_t i = 0; i < entries.size() && i < items.size(); ++i) {
        LeaderBoardItem* item = items[i].get();
        if (!item) continue;
        if (entries[i].wellFormed) item->Fill(static_cast<int>(i) + 1, entries[i].name, formatScore(entries[i].score));
        else item->Clear();
    }
}

void LeaderBoard::RemapReferences(const eng::CloneMap& map) {
    for (auto& h : items) map.Fix(h);
    for (auto& p : periodButtons) {
        map.Fix(p.button);
        map.Fix(p.caption);
    }
}
