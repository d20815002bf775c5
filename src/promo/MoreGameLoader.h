// Waits for a cached catalogue, parses it once per process and shows the more-games button.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "promo/MoreGameCatalogue.h"

using OnMoreGameLoad = std::function<void(const std::vector<GameEntry>& list)>;

class MoreGameLoader : public eng::Behaviour {
    TW_COMPONENT(MoreGameLoader)
public:
    // Seconds of real time between looks at the checker.
    static constexpr float kPollSeconds = 3.0f;

    // Real time of the last look.
    float startTime = 0;
    bool needUpdate = false;
    OnMoreGameLoad onMoreGameLoad;
    eng::Handle<eng::GameObject> m_MoreGameBtn;

    // The parsed catalogue, in file order; absent until loaded.
    static std::optional<std::vector<GameEntry>> GameList;
    static MoreGameLoader* Instance;
    // Master switch for the button; nothing turns it off.
    static bool bSwitch;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Reads the cached catalogue through the HTTP client and parses it.
    eng::Routine StartLoad();
    // Shows the button when the list holds a game and the switch is on.
    void ShowButton();

    void RemapReferences(const eng::CloneMap& map) override;
    void Dump(nlohmann::json& out) const override;

private:
    void ShowButtonFor(const std::vector<GameEntry>& list);
};
