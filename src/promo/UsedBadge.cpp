// The badge check against its preference.
#include "promo/UsedBadge.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"

// Polls the shared flag and lowers it before check(), so one raise causes one preference read.
void UsedBadge::Update() {
    if (!*shouldUpdate_) return;
    *shouldUpdate_ = false;
    check();
}

void UsedBadge::check() {
    if (eng::Prefs::GetInt(key_, 0) == 1) gameObject().SetActive(false);
}
