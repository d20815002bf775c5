// The on-screen controls' numbers: sizes and offsets in world units at the camera's
// half-height of 5 (the controls ride with the camera, so a unit is a tenth of the
// screen's height).
#pragma once

#include "engine/core/Math.h"

namespace scene {

struct ControlLayout {
    // Where hidden controls wait, relative to the camera: far below any view.
    static constexpr eng::Vec3 kHidden{0, -40, 0};

    // A pad button a little under a unit, an action button a little over: big enough for
    // a thumb on a phone held sideways (about 9 mm on a 6-inch screen).
    static constexpr float kPadButton = 0.92f;   // units, a pad button's side
    static constexpr float kPadSpacing = 0.95f;  // units, pad centre to a pad button's centre
    static constexpr float kShootSize = 1.25f;   // units: the button pressed most is the biggest
    static constexpr float kActionSize = 0.95f;  // units, the flare and mark buttons
    static constexpr float kPauseSize = 0.85f;   // units: out of the thumbs' way, still easy to hit
    static constexpr float kKeyIconSize = 0.7f;  // units: the key held in play, seen but not a button

    // The shoot button sits at its group's origin; the other two fan out along the
    // bottom edge and up the side, so the thumb rolls from one to the next.
    static constexpr float kFanAlong = 1.35f;    // units along the edge
    static constexpr float kFanAcross = -0.55f;  // units towards the edge

    // The counter badge on each action button's upper outer corner.
    static constexpr float kBadgeOffset = 0.42f;  // units from the button's centre, on both axes
    static constexpr float kBadgeSize = 0.44f;    // units: two digits readable, the glyph still seen

    // The hint bubble, units across: wide enough for the longer hints at 0.46 units per
    // em in the Latin and Cyrillic languages, still clear of the pause button.
    static constexpr float kBubbleWidth = 7.2f;
};

}  // namespace scene
