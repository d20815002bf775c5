// The leaderboard content's references, fixed up in copies.
#include "profile/LeaderBoard.h"

#include "engine/core/GameObject.h"


void LeaderBoard::RemapReferences(const eng::CloneMap& map) {
    for (auto& h : items) map.Fix(h);
    for (auto& p : periodButtons) {
        map.Fix(p.button);
        map.Fix(p.caption);
    }
}
