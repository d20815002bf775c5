// The profile's storage: owned here so that Sys needs nothing of the game flow.
#include "profile/ProfileState.h"

std::string ProfileState::playerName = "Player";
int ProfileState::bestScore = 0;
int ProfileState::lastSendedScore = 0;
int ProfileState::nameChanged = 0;

void ProfileState::Reset() {
    playerName = "Player";
    bestScore = lastSendedScore = nameChanged = 0;
}
