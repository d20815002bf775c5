// The player's profile in memory; Globals shows these same fields under the same names.
#pragma once

#include <string>

struct ProfileState {
    static std::string playerName;
    static int bestScore;
    static int lastSendedScore;
    static int nameChanged;

    // Back to the values before the first load.
    static void Reset();
};
