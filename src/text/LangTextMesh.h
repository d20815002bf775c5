// Puts a text-table text on a world text object.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace eng {
class TextMesh;
}

class LangTextMesh : public eng::Behaviour {
    TW_COMPONENT(LangTextMesh)
public:
    std::string locID;
    eng::Handle<eng::TextMesh> textMesh;

    void Start() override;
    void RemapReferences(const eng::CloneMap& map) override { map.Fix(textMesh); }
    void Dump(nlohmann::json& out) const override;
};
