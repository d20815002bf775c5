// The cross-promotion in the scene: the catalogue check and loader, the more-games page's
// slots, and the "new" badges on the store buttons.
#pragma once

#include "engine/core/GameObject.h"

class GameInfoPage;
class MoreGameLoader;

namespace scene {

struct PromoSceneParts {
    MoreGameLoader* loader = nullptr;
    GameInfoPage* page = nullptr;
    eng::GameObject* checker = nullptr;
};

// Pixels of the placeholder icon: the slots' icon box is 110 canvas units.
constexpr int kIconPixels = 110;

// `menuObject` carries the loader; `moreGameScreen` is the page ("MoreGameScreen" with
// its "GameSlot1".. slots); `menuGUI` holds the world buttons "ButtonMoreGame" and
// "ButtonRateGame" that get the badges; `moreGameButton` is shown once games load.
PromoSceneParts BuildPromo(eng::GameObject& menuObject, eng::GameObject& moreGameScreen, eng::GameObject& menuGUI,
                           eng::GameObject* moreGameButton);

// The page's behaviours on an existing screen; used by BuildPromo and by tests.
GameInfoPage* BuildGameInfoPage(eng::GameObject& moreGameScreen);

}  // namespace scene
