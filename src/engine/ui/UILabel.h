// A UI text label: font, size, colour, alignment and its preferred width.
#pragma once

#include <string>

#include "engine/core/TextHolder.h"
#include "engine/ui/UIGraphic.h"

namespace eng {

// Texts are UTF-8; lines break at '\n' and, with `wrap`, at the rectangle's width.
// Mixed-direction and CJK texts are shaped as text meshes are (one font per run).
class UILabel : public UIGraphic, public TextHolder {
    TW_COMPONENT(UILabel)
public:
    FontFace face = FontFace::Sans;
    float fontSize = 28;  // canvas units: readable on a phone at the reference resolution
    UITextAlign alignment = UITextAlign::MiddleCenter;
    bool wrap = true;

    // The width of the longest line, and the height of all lines, unwrapped, in the
    // label's local units; 0 for an empty text.
    float preferredWidth() const;
    float preferredHeight() const;
    // A label can always shrink to nothing.
    float minWidth() const { return 0; }

    // Line height as a multiple of the font size.
    static constexpr float kLineSpacing = 1.2f;  // leaves room for Arabic marks and CJK

    const std::string& text() const override { return text_; }
    void SetText(std::string text) override { text_ = std::move(text); }

    void Emit(UIDrawList& out, const UIEmitContext& ctx) const override;
    void Dump(nlohmann::json& out) const override;

private:
    std::string text_;
};

}  // namespace eng
