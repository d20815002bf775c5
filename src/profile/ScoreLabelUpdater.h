// Keeps a label on the player's best score, digit groups spaced.
#pragma once

#include "engine/core/Behaviour.h"

class ScoreLabelUpdater : public eng::Behaviour {
    TW_COMPONENT(ScoreLabelUpdater)
public:
    int labelScore = 0;

    void Update() override;
    void Dump(nlohmann::json& out) const override;
};
