// The JSON form of a board.
#include "BoardJson.h"

#include <nlohmann/json.hpp>

namespace server {

// Builds the board's JSON document in memory, ranking rows from 1 in the order the view holds
// them.
std::string BoardJson::Text(const BoardView& board) {
    nlohmann::json rows = nlohmann::json::array();
    for (std::size_t i = 0; i < board.rows.size(); ++i)
        rows.push_back({{"rank", i + 1}, {"name", board.rows[i].name}, {"score", board.rows[i].score}});
    const auto last = board.LastChangeMs();
    // nlohmann::json sorts object keys, so "rows" comes out before "updated".
    const nlohmann::json doc = {{"game", board.game},
                                {"period", board.period.slug},
                                {"updated", last ? nlohmann::json(BoardView::IsoUtc(*last)) : nlohmann::json()},
                                {"rows", std::move(rows)}};
    // Indent -1 gives one compact line; the default handler would throw on bad UTF-8.
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace server
