// Which player names the boards accept: the game's own rule (util/PlayerName.h).
#pragma once

#include <string>

#include "util/PlayerName.h"

namespace server {

class NameRules {
public:
    static constexpr int kMaxUnits = g::utils::kPlayerNameMaxUnits;
    // On refusal `why` says what is wrong.
    static bool Check(const std::string& name, std::string& why) { return g::utils::CheckPlayerName(name, why); }
};

}  // namespace server
