// What the UI asks to be drawn this frame: coloured or textured boxes and text, in order.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/text/TextItemizer.h"
#include "engine/ui/UIPlacement.h"

namespace eng {

enum class UITextAlign {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// One drawing step. Boxes and sizes are in screen pixels with the origin at the
// bottom-left corner, y up; colours already carry the group opacity. Commands are
// drawn in list order, each over the ones before.
struct UIDrawCommand {
    enum class Kind { Quad, Text };
    Kind kind = Kind::Quad;
    UIBox box;
    Color color = Color::White();
    // Drawn only inside this box (a scroll list's viewport).
    std::optional<UIBox> clip;

    // Quad: the sprite's part of its texture, else the whole `texture`, else a plain fill.
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Texture> texture;

    // Text: shaped and laid out inside `box` as text meshes are.
    std::string text;
    FontFace face = FontFace::Sans;
    float fontSize = 0;  // pixels
    UITextAlign align = UITextAlign::MiddleCenter;
    bool wrap = false;
    bool outline = false;
    Color outlineColor = Color::Black();
    Vec2 outlineDistance;  // pixels
};

struct UIDrawList {
    std::vector<UIDrawCommand> commands;
    void Clear() { commands.clear(); }
};

}  // namespace eng
