// Wiring the more-games page, the catalogue sync and the badges onto the built menu.
#include "scene/PromoScene.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "promo/GameInfoItemScript.h"
#include "promo/GameInfoPage.h"
#include "promo/MoreGameChecker.h"
#include "promo/MoreGameIcon.h"
#include "promo/MoreGameLoader.h"
#include "promo/RateGameIcon.h"
#include "scene/FlowWidgets.h"
#include "scene/PromoArt.h"
#include "text/LangTextMesh.h"

namespace scene {
namespace {

using eng::GameObject;

// Badge size and place on the store buttons (2.8 x 0.72 world units): over the top
// right corner, half off the plate, as a notification dot sits.
constexpr float kBadgeSize = 0.42f;
constexpr eng::Vec3 kBadgeOffset{1.32f, 0.3f, -0.01f};

GameObject* Child(GameObject& parent, const char* name) {
    eng::Transform* t = parent.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

GameInfoItemScript* BuildSlot(GameObject& slot, const std::shared_ptr<eng::Texture>& placeholder) {
    auto* item = slot.AddComponent<GameInfoItemScript>();
    if (GameObject* t = Child(slot, "Title")) item->m_Title = t->GetComponent<eng::UILabel>();
    if (GameObject* d = Child(slot, "Desc")) item->m_Desc = d->GetComponent<eng::UILabel>();
    if (GameObject* i = Child(slot, "Icon")) {
        auto* image = i->GetComponent<eng::UIImage>();
        image->texture = placeholder;
        image->color = eng::Color::White();
        item->m_RawImage = image;
    }
    eng::Handle<GameInfoItemScript> h = item;
    slot.AddComponent<eng::UIButton>()->onClick.AddListener([h] {
        if (GameInfoItemScript* x = h.get()) x->View();
    });
    return item;
}

template <class Badge>
void AddBadge(GameObject& menuGUI, const char* button, const char* name) {
    GameObject* b = Child(menuGUI, button);
    if (!b) return;
    GameObject* badge = MakePicture(*b, name, NewBadge(kBadgeSize), kBadgeOffset, kMenuOrder + 6);
    badge->AddComponent<Badge>();
}

}  // namespace

GameInfoPage* BuildGameInfoPage(GameObject& screen) {
    auto* page = screen.AddComponent<GameInfoPage>();
    GameObject* panel = Child(screen, "MoreGamePanel");
    if (!panel) return page;
    // One placeholder for every slot: the slots never release it.
    auto placeholder = NullGameIcon(kIconPixels);
    for (int i = 1;; ++i) {
        GameObject* slot = Child(*panel, ("GameSlot" + std::to_string(i)).c_str());
        if (!slot) break;
        page->m_Items.push_back(BuildSlot(*slot, placeholder));
    }
    return page;
}

PromoSceneParts BuildPromo(GameObject& menuObject, GameObject& moreGameScreen, GameObject& menuGUI,
                           GameObject* moreGameButton) {
    PromoSceneParts parts;
    // The checker's object stays for the whole run; only the first one checks.
    parts.checker = menuObject.scene().CreateObject("MoreGameChecker");
    parts.checker->AddComponent<MoreGameChecker>();
    parts.loader = menuObject.AddComponent<MoreGameLoader>();
    parts.loader->m_MoreGameBtn = moreGameButton;
    // The button is off while the scene texts are written, so it takes its caption from
    // the text tables when it first shows.
    if (moreGameButton)
        if (GameObject* caption = Child(*moreGameButton, "MoreGamesText")) {
            auto* lang = caption->AddComponent<LangTextMesh>();
            lang->locID = "more_title";
            lang->textMesh = caption->GetComponent<eng::TextMesh>();
        }
    parts.page = BuildGameInfoPage(moreGameScreen);
    AddBadge<MoreGameIcon>(menuGUI, "ButtonMoreGame", "MoreGameBadge");
    AddBadge<RateGameIcon>(menuGUI, "ButtonRateGame", "RateGameBadge");
    return parts;
}

}  // namespace scene
