// Mirrors the name-entry buffer on the leaderboard's name label and keeps it narrow enough.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace eng {
class UIContentSizeFitter;
class UILabel;
class UIRect;
}

class NameLabelUpdater : public eng::Behaviour {
    TW_COMPONENT(NameLabelUpdater)
public:
    bool updateKeyboard = true;
    eng::Handle<eng::UIContentSizeFitter> fitter;
    std::string labelName;
    eng::Handle<eng::UIRect> rT;
    eng::Handle<eng::UILabel> txt;

    // Canvas units the drawn name may take.
    static constexpr float kMaxWidth = 330;
    static constexpr float kPlaceholderAlpha = 0.45f;

    // After every creation handler, so the profile is loaded.
    void Start() override;
    void Update() override;
    void RestoreName();

    bool Call(std::string_view operation) override;
    void RemapReferences(const eng::CloneMap& map) override;
    void Dump(nlohmann::json& out) const override;

private:
    void ShowName(const std::string& name);
};
