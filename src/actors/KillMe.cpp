// Destroys its object once a delay has run out.
#include "actors/KillMe.h"

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

void KillMe::Update() {
    delay -= eng::Time::deltaTime();
    if (delay <= 0 && !gameObject().destroyPending()) gameObject().scene().Destroy(&gameObject());
}

void KillMe::Dump(nlohmann::json& out) const { out["delay"] = delay; }
