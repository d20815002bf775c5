// Rewrites its label only when the best score moved, so the scene text stays until then.
#include "profile/ScoreLabelUpdater.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "profile/ProfileState.h"
#include "profile/Sys.h"

void ScoreLabelUpdater::Update() {
    if (ProfileState::bestScore == labelScore) return;
    if (auto* label = gameObject().GetComponent<eng::UILabel>())
        label->SetText(Sys::NormalizeTextScore(std::to_string(ProfileState::bestScore)));
    labelScore = ProfileState::bestScore;
}

void ScoreLabelUpdater::Dump(nlohmann::json& out) const { out["labelScore"] = labelScore; }
