// The five dialogs of the game flow: create maze, settings, level complete, death, pause.
#pragma once

#include "engine/core/GameObject.h"

class MainControl;

namespace scene {

// Builds the dialogs under `anchor` (a node centred in the view, in front of everything
// else) and wires their nodes, value texts and stars to `control`. Each dialog waits
// below the view until its "PanelOn" brings it to local (0, 0, 0).
void BuildDialogs(eng::GameObject& anchor, MainControl& control);

}  // namespace scene
