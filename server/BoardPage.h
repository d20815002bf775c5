// The boards as web pages: one HTML page per period, rendered on the server, no script.
#pragma once

#include <string>
#include <string_view>

#include "BoardView.h"

namespace server {

class BoardPage {
public:
    // The whole page: the game's title, the periods as tabs (this one marked), rank, name
    // and score of each row (digit groups as in the game) and the time of the last change.
    // Every name is text: escaped, and isolated so that a right-to-left name reads right to
    // left inside its cell without reordering the row.
    static std::string Html(const BoardView& board);

    // The Content-Security-Policy the page is served with: its one inline style sheet (by
    // hash) and nothing else, no script, no outside resource.
    static const std::string& Policy();

    // `text` as HTML character data or a quoted attribute value.
    static std::string Escape(std::string_view text);
};

}  // namespace server
