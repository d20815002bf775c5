// Marks the root of the score-upload window; its first child is the panel that pops.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/UIRect.h"

class UploadWindow : public eng::Behaviour {
    TW_COMPONENT(UploadWindow)
public:
    std::vector<eng::Handle<eng::UIRect>> scalableObjects;

    void RemapReferences(const eng::CloneMap& map) override {
        for (auto& h : scalableObjects) map.Fix(h);
    }
};
