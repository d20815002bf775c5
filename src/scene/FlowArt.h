// The pictures of the main menu and the dialogs, drawn in code from fixed seeds.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace scene {

// Looks of a button plate.
enum class PlateStyle {
    Gold,   // the main action of a screen (Play, Start, Next level)
    Stone,  // every other button
    Small,  // the arrows of the dialogs' settings
};

// Texture pixels per world unit of every menu picture: sharp at 1080 lines (108 px a unit).
constexpr float kMenuPixelsPerUnit = 64.0f;

// The menu background: dark flagstones fading into a vignette, `size` world units.
std::shared_ptr<eng::Sprite> MenuBackground(eng::Vec2 size);
// A rounded button plate of `size` world units.
std::shared_ptr<eng::Sprite> ButtonPlate(eng::Vec2 size, PlateStyle style);
// A square arrow button pointing left (decrease) or right (increase).
std::shared_ptr<eng::Sprite> ArrowButton(float size, bool right);
// A dialog panel of `size` world units: a framed slab of dark stone.
std::shared_ptr<eng::Sprite> DialogPanel(eng::Vec2 size);
// A flat translucent black of `size` world units: dims what lies behind an open dialog.
std::shared_ptr<eng::Sprite> Shade(eng::Vec2 size);
// A gold star `size` world units across.
std::shared_ptr<eng::Sprite> StarSprite(float size);
// The empty socket a star pops into.
std::shared_ptr<eng::Sprite> StarSocket(float size);
// A thin ornamental rule under the title, `width` world units long.
std::shared_ptr<eng::Sprite> TitleRule(float width);
// An eight-spoke busy wheel `size` world units across, one spoke bright and the rest
// fading behind it, so that a turn in 45-degree jumps reads as a rotation.
std::shared_ptr<eng::Sprite> BusyWheel(float size);
// A round share plate in a service's colour: a dark rim, the face lit from above.
std::shared_ptr<eng::Sprite> SharePlate(float size, eng::Color colour);
// A soft glow (white, fading to transparent) for the menu's drifting embers.
std::shared_ptr<eng::Sprite> EmberSprite();

}  // namespace scene
