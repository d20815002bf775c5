// The menu's overlay screens on the UI canvas: leaderboard, quit, rate, more games, name
// confirmation and upload window, with the input dispatcher and the menu controller.
#pragma once

#include "engine/core/GameObject.h"

class Menu2D;

namespace scene {

struct MenuOverlayParts {
    Menu2D* menu = nullptr;
    eng::GameObject* canvas = nullptr;
};

// Builds the canvas and its screens and adds `Menu2D` to `menuObject` (the object that
// carries `Globals`), wired to them.
MenuOverlayParts BuildMenuOverlays(eng::GameObject& menuObject);

}  // namespace scene
