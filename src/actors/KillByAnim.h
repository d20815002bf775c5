// Destroys its object when one of its animation clips calls "kill" (effects that end with their clip).
#pragma once

#include "engine/core/Behaviour.h"

class KillByAnim : public eng::Behaviour {
    TW_COMPONENT(KillByAnim)
public:
    void kill();
    bool Call(std::string_view operation) override;
};
