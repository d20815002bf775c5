// Keeps a one-line label inside its rectangle: when its text is wider, the font shrinks
// until it fits; a text that fits shows at the label's own size.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

class LabelFit : public eng::Behaviour {
    TW_COMPONENT(LabelFit)
public:
    // Canvas units kept free at each side of the text.
    float margin = 6;
    // The size the label shows at when its text fits (taken from the label at its first fit).
    float baseSize = 0;

    void Update() override;
    // Fits now (a test, or a text just set).
    void Fit();
    void Dump(nlohmann::json& out) const override;

private:
    std::string fitted_;
    float fittedWidth_ = -1;
    const void* metrics_ = nullptr;
};
