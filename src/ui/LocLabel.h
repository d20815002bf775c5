// Puts a text-table text on the UI label of its object at start.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

class LocLabel : public eng::Behaviour {
    TW_COMPONENT(LocLabel)
public:
    std::string locID;

    void Start() override;
    void Dump(nlohmann::json& out) const override;
};
