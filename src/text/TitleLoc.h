// Shows the Chinese title picture for Chinese players and the English one for the rest.
#pragma once

#include "engine/core/Behaviour.h"

class TitleLoc : public eng::Behaviour {
    TW_COMPONENT(TitleLoc)
public:
    eng::Handle<eng::GameObject> titleCn;
    eng::Handle<eng::GameObject> titleEn;

    void Start() override;
    void RemapReferences(const eng::CloneMap& map) override {
        map.Fix(titleCn);
        map.Fix(titleEn);
    }
};
