// Destroys its object when one of its animation clips calls "kill".
#include "actors/KillByAnim.h"

#include "engine/core/Scene.h"

void KillByAnim::kill() {
    if (!gameObject().destroyPending()) gameObject().scene().Destroy(&gameObject());
}

bool KillByAnim::Call(std::string_view operation) {
    if (operation != "kill") return false;
    kill();
    return true;
}
