// The floating "+150$" label over a find: rises, holds its colour a moment, fades out, goes.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"

namespace eng {
class TextMesh;
}

class FlyText : public eng::Behaviour {
    TW_COMPONENT(FlyText)
public:
    // A colour with 8 bits per channel, as the fade works on whole steps.
    struct Color32 {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Color32&) const = default;
    };

    float delay = 0.7f;     // seconds at full colour before the fade starts
    Color32 endColor;       // the label's colour with alpha 0, taken at creation
    eng::Handle<eng::TextMesh> text;

    void Awake() override;
    void Update() override;
    void RemapReferences(const eng::CloneMap& map) override { text.Remap(map); }
    void Dump(nlohmann::json& out) const override;

    // Each channel moves from `from` towards `to` by the share t (0..1), cut to an integer.
    static Color32 Lerp(Color32 from, Color32 to, float t);
};
