// A dialog node's behaviour: tells the flow controller when the dialog has finished closing.
#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

class Panel : public eng::Behaviour {
    TW_COMPONENT(Panel)
public:
    // Set on the level-complete dialog only.
    bool isFinalPanel = false;

    // Bound to the end of the dialog's "PanelOff" clip: reports to the flow controller on
    // the main camera object.
    void IfClose();
    // "IfClose", and "Death" (bound to the end of the death dialog's "PanelOn"), which asks
    // the flow controller for the death bubble.
    bool Call(std::string_view operation) override;
    void Dump(nlohmann::json& out) const override;
};
