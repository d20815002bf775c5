// One slot of the more-games page: a game's name, description, icon and store page.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "promo/MoreGameCatalogue.h"

namespace eng {
class Texture;
class UIImage;
class UILabel;
}  // namespace eng

class GameInfoItemScript : public eng::Behaviour {
    TW_COMPONENT(GameInfoItemScript)
public:
    // The name the scene gives the placeholder icon; it is never released.
    static constexpr const char* kPlaceholder = "null_game";

    eng::Handle<eng::UILabel> m_Title;
    eng::Handle<eng::UILabel> m_Desc;
    eng::Handle<eng::UIImage> m_RawImage;
    // The game's store page; empty when the entry's "apple_id" is not a number.
    std::string m_AppleIdUrl;

    // Fills the slot from one catalogue entry and starts its icon.
    void Init(const GameEntry& dict);
    // Gets the icon from the cache folder, else from the network (and caches it).
    eng::Routine SetIcon(std::string url);
    // Opens the game's store page.
    void View();
    // Puts the placeholder back, letting go of a downloaded icon.
    void ReleaseIcon();

    void Awake() override;
    bool Call(std::string_view operation) override;
    void RemapReferences(const eng::CloneMap& map) override;
    void Dump(nlohmann::json& out) const override;

private:
    void ShowIcon(std::shared_ptr<eng::Texture> icon);
    std::shared_ptr<eng::Texture> placeholder_;
};
