// Filling the more-games slots at every showing and letting go of the icons at hiding.
#include "promo/GameInfoPage.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "game/Globals.h"
#include "promo/GameInfoItemScript.h"
#include "promo/MoreGameLoader.h"

// Matches the catalogue's games to the page's slots each time the page is shown. OnEnable walks
// the loaded list, fills slots in order, switches off the rest and records the filled objects in
// `items`. OnDisable uses that record to release the icons, then clears it.
void GameInfoPage::OnEnable() {
    items.clear();
    size_t slot = 0;
    if (MoreGameLoader::GameList) {
        for (const GameEntry& game : *MoreGameLoader::GameList) {
            auto id = game.find("id");
            auto status = game.find("status");
            if (id != game.end() && id->second == Globals::GameTitle) continue;
            if (status != game.end() && status->second == "0") continue;
            // Tested after the filters, so a skipped game uses no slot: with two slots, this game
            // followed by A, a "0" entry and B shows A and B.
            if (slot >= m_Items.size()) break;
            GameInfoItemScript* item = m_Items[slot++].get();
            if (!item) continue;
            // The slot is switched on before Init, which starts the icon coroutine on it.
            item->gameObject().SetActive(true);
            item->Init(game);
            items.push_back(&item->gameObject());
        }
    }
    // `slot` carries on from the first unused one; with no list it is still 0, so the whole page
    // is switched off.
    for (; slot < m_Items.size(); ++slot)
        if (GameInfoItemScript* item = m_Items[slot].get()) item->gameObject().SetActive(false);
}

void GameInfoPage::OnDisable() {
    // A recorded object may be gone by now, so each handle is tested first.
    for (const auto& o : items)
        if (o)
            if (auto* item = o->GetComponent<GameInfoItemScript>()) item->ReleaseIcon();
    items.clear();
}

void GameInfoPage::RemapReferences(const eng::CloneMap& map) {
    for (auto& h : m_Items) map.Fix(h);
    for (auto& h : items) map.Fix(h);
}

void GameInfoPage::Dump(nlohmann::json& out) const {
    int filled = 0;
    for (const auto& o : items) filled += o ? 1 : 0;
    out["items"] = filled;
}
