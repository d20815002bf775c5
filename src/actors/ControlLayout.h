// The on-screen controls' numbers: sizes, offsets and places in world units at the
// camera's half-height of 5 (the controls ride with the camera, so a unit is a tenth of
// the screen's height). The scene builds the controls with them, the player controller
// places them for each level.
#pragma once

#include "engine/core/Math.h"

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

    // ---- Places for a level, in units in from the view's edges ------------------------
    // The pad on the right: its outer buttons clear the edges by a thumb's width.
    static constexpr float kPadInsetRight = 2.0f;
    // The pad on the left, as the first layout had it: 0.3 units further into its corner
    // than on the right.
    static constexpr float kPadInsetLeft = 1.7f;
    // The action group's origin (the shoot button), either side; the fan opens inwards.
    static constexpr float kActionInset = 1.5f;
    // The pause button in the top right corner, just inside both edges.
    static constexpr float kPauseInset = 0.7f;
    // The key icon's centre in from the left edge, and down from the top edge: the band
    // above it is the ad banner's (up to a tenth of the screen's height on long phones),
    // and the icon's plate reaches half a unit around its centre.
    static constexpr float kKeyIconInset = 0.7f;
    static constexpr float kKeyIconDrop = 1.5f;
    // The key icon while the key is missing: smaller and dimmed, seen but not calling.
    static constexpr float kKeyMissingScale = 0.8f;
    static constexpr eng::Color kKeyMissingTint{0.45f, 0.45f, 0.5f, 0.55f};
    // The view assumed when no camera is found: the game's half-height and 16:9.
    static constexpr float kFallbackHalfHeight = 5.0f;
    static constexpr float kFallbackAspect = 16.0f / 9.0f;
};
