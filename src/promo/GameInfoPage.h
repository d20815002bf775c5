// The more-games page: the catalogue's listed games in the page's slots, in file order.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class GameInfoItemScript;

class GameInfoPage : public eng::Behaviour {
    TW_COMPONENT(GameInfoPage)
public:
    // The slots, in display order (scene data).
    std::vector<eng::Handle<GameInfoItemScript>> m_Items;
    // The slot objects filled for the current showing.
    std::vector<eng::Handle<eng::GameObject>> items;

    // Showing the page fills the slots; hiding it lets go of the downloaded icons.
    void OnEnable() override;
    void OnDisable() override;

    void RemapReferences(const eng::CloneMap& map) override;
    void Dump(nlohmann::json& out) const override;
};
