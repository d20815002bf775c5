// Which player names the boards accept: what "name#score" lines can carry and what every
// other player sees as written. The server checks uploads with it, the name entry too.
#pragma once

#include <string>

namespace g::utils {

inline constexpr int kPlayerNameMaxUnits = 15;  // UTF-16 units, as the name entry counts them

// Valid UTF-8 of 1 to 15 UTF-16 units without "#", line breaks, control characters,
// invisible or zero-width characters, bidirectional controls, a byte-order mark or
// noncharacters, and not only spaces. On refusal `why` says what is wrong.
bool CheckPlayerName(const std::string& name, std::string& why);
// Empty, or only spaces and invisible characters: a name that shows nothing at all.
bool IsBlankPlayerName(const std::string& name);

}  // namespace g::utils
