// Keeps a label inside its rectangle: when its text is wider (or, with `lines`, when its
// wrapped lines are taller), the font shrinks until it fits; a text that fits shows at the
// label's own size.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

class LabelFit : public eng::Behaviour {
    TW_COMPONENT(LabelFit)
public:
    // Canvas units kept free at each side of the text.
    float margin = 6;
    // Fit the wrapped lines into the rectangle's height instead of one line into its width:
    // for texts from outside, such as the catalogue's descriptions.
    bool lines = false;
    // The size the label shows at when its text fits (taken from the label at its first fit).
    float baseSize = 0;

    void Update() override;
    // Fits now (a test, or a text just set).
    void Fit();
    void Dump(nlohmann::json& out) const override;

private:
    // How far the text at the label's current size overruns its room (1 when it fits).
    float Overrun(float width, float height) const;
    std::string fitted_;
    float fittedWidth_ = -1;
    float fittedHeight_ = -1;
    const void* metrics_ = nullptr;
};
