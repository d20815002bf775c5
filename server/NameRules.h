// Which player names the boards accept: what the "name#score" table format can carry.
#pragma once

#include <string>

namespace server {

class NameRules {
public:
    static constexpr int kMaxUnits = 15;  // UTF-16 units, as the name entry counts them
    // Valid UTF-8 of 1 to 15 UTF-16 units without "#", line breaks or control characters.
    // On refusal `why` says what is wrong.
    static bool Check(const std::string& name, std::string& why);
};

}  // namespace server
