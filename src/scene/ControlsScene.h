// The on-screen controls of play: pad, action buttons with counters, pause button, hint bubble.
#pragma once

#include "engine/anim/AnimationClip.h"

namespace eng {
class GameObject;
}

namespace scene {

class PlayerArt;

struct ControlsParts {
    eng::GameObject* pad = nullptr;          // "Control": the four pad buttons
    eng::GameObject* actionLeft = nullptr;   // action buttons when the pad is on the right
    eng::GameObject* actionRight = nullptr;  // action buttons when the pad is on the left
    eng::GameObject* menuButton = nullptr;   // "ButtonOpenMenu"
    eng::GameObject* buble = nullptr;        // the hint bubble, its label in a child
    eng::GameObject* keyIcon = nullptr;      // "KeyIcon": lights up once the key is held
};

// Layer 9 ("Controls"), children of the camera, laid out by `Control2D.PlaceControlGUI`;
// built hidden, as after a return to the menu. Each action group carries its own set of
// counters ("AmmoCountText", "LightCountText", "MarkCountText") on its buttons, so the
// numbers sit where the thumb is and only the active group's are found.
ControlsParts BuildControls(eng::GameObject& cameraObject, const PlayerArt& art);

// A pad button lights up and stays lit.
eng::AnimationClip ButtonOnClip();
// It goes back to its resting look.
eng::AnimationClip ButtonOffClip();
// An action button gives under the thumb.
eng::AnimationClip ShootButtonClip();
// The bubble pops up, stays long enough to be read and shrinks away.
eng::AnimationClip BubleClip();

}  // namespace scene
