// The animation clips of the menu and the dialogs: button press, dialog in and out, stars.
#pragma once

#include "engine/anim/AnimationClip.h"

namespace scene {

// Seconds a dialog takes to arrive; an action asked for by a tap on the arriving dialog
// runs 0.2 s after the tap, so the dialog is always open by then.
constexpr float kPanelOnSeconds = 0.2f;
// Seconds a dialog takes to leave. Under the 0.2 s action delay: the flow re-queues an
// action after starting this clip and relies on the closing being reported first.
constexpr float kPanelOffSeconds = 0.15f;
// Local height (world units) a closed dialog waits at, below the view (half height 5,
// dialogs at most 8 tall).
constexpr float kPanelAway = -12.0f;

// Button press: a short squeeze of the scale, back to 1.
eng::AnimationClip SimpleButtonClip();
// Dialog node from below the view to exactly (0, 0, 0).
eng::AnimationClip PanelOnClip();
// Dialog node from (0, 0, 0) to below the view; calls "IfClose" at its end.
eng::AnimationClip PanelOffClip();
// A star vanishes (scale 0) at once.
eng::AnimationClip ZeroClip();
// A star pops up after `delay` seconds: "Star1" (the default clip), "Star2", "Star3".
eng::AnimationClip StarClip(const char* name, float delay);
// The death dialog's arrival, which also asks for the death bubble at its end.
eng::AnimationClip DeathPanelOnClip();

}  // namespace scene
