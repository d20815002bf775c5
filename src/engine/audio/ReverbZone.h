// The reverb of a place: one of the standard environmental presets, applied to the
// sources that play while the zone is active.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

#include "engine/audio/ReverbPreset.h"
#include "engine/core/Component.h"

namespace eng {

// The first active and enabled zone sets the reverb of every source that does not
// bypass reverb zones; with none active, sound is dry. The zone covers the whole
// scene: a level is one place.
class ReverbZone : public Component {
    TW_COMPONENT(ReverbZone)
public:
    ReverbPreset preset = ReverbPreset::Generic;

    // By name ("stone corridor", "LivingRoom", "dizzy"). An unknown name keeps the
    // current preset, writes a warning and returns false.
    bool SetPreset(std::string_view name);
    const char* presetName() const { return ReverbPresetName(preset); }

    // Every zone on a live scene object, in the order they joined.
    static const std::vector<ReverbZone*>& all();
    // The first active and enabled one: the zone in effect, or nullptr.
    static ReverbZone* active();

    void Dump(nlohmann::json& out) const override;

protected:
    void OnAttached() override;
    void OnDetached() override;
};

}  // namespace eng
