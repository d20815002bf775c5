// The on-screen keyboard on the menu canvas: the keys in five rows and the slide blocker.
#pragma once

#include "engine/core/GameObject.h"

class Keyboard;
class Menu2D;

namespace scene {

// Builds the keyboard under `root` (the menu canvas' root), hidden and ready to slide up
// from the bottom, its keys bound to `keyboard` operations and enter to the menu.
Keyboard* BuildKeyboard(eng::GameObject& root, Menu2D& menu);

}  // namespace scene
