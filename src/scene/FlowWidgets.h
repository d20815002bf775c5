// Small builders shared by the menu and the dialogs: pictures, labels and buttons.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "scene/FlowArt.h"

namespace scene {

// Sorting orders in the "Foreground" layer: the menu above the level, the dialogs above
// the level's on-screen controls and hint bubble.
constexpr int kMenuOrder = 900;
constexpr int kDialogOrder = 1000;

// Colours of the texts (parchment on stone, dark brown on gold, gold for titles).
constexpr eng::Color kTextLight{0.95f, 0.91f, 0.82f, 1};
constexpr eng::Color kTextDark{0.24f, 0.13f, 0.04f, 1};
constexpr eng::Color kTextTitle{1.0f, 0.8f, 0.38f, 1};
// World units a caption keeps free of its plate's edges, both sides together: the
// plates' drawn rims are about 0.12 wide each.
constexpr float kCaptionRim = 0.36f;

// A sprite object at local `pos` under `parent`.
eng::GameObject* MakePicture(eng::GameObject& parent, const std::string& name, std::shared_ptr<eng::Sprite> sprite,
                             eng::Vec3 pos, int order);
// A text object: named after a language key it shows that key's text at start-up; named
// otherwise, the code writes it.
eng::TextMesh* MakeLabel(eng::GameObject& parent, const std::string& name, eng::Vec3 pos, float characterSize,
                         eng::Color color, int order, eng::TextAnchor anchor = eng::TextAnchor::MiddleCenter);
// A tappable button: plate, collider of the plate's size, the "SimpleButton" clip, and a
// caption child named `captionKey` (none when empty). The object's name is its action.
eng::GameObject* MakeButton(eng::GameObject& parent, const std::string& name, const std::string& captionKey,
                            eng::Vec3 pos, eng::Vec2 size, PlateStyle style, int order, float captionSize = 0.42f);
// An arrow button of a dialog's setting, tagged "GameControl".
eng::GameObject* MakeArrow(eng::GameObject& parent, const std::string& name, eng::Vec3 pos, float size, bool right,
                           int order);

}  // namespace scene
