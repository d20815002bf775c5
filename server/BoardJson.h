// A board as JSON for other programs: {"game", "period", "updated", "rows": [{"rank", "name", "score"}]}.
#pragma once

#include <string>

#include "BoardView.h"

namespace server {

class BoardJson {
public:
    // "updated" is the time of the last change ("2027-01-03T20:08:40Z"), null for an empty
    // board. A name that is not UTF-8 (possible only in rows put into the storage by
    // other means) has its bad bytes replaced by U+FFFD rather than failing the reply.
    static std::string Text(const BoardView& board);
};

}  // namespace server
