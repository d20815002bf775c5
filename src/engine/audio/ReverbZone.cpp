// The reverb zone component: a preset by enum or by name.
#include "engine/audio/ReverbZone.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

std::vector<ReverbZone*>& Registry() {
    static std::vector<ReverbZone*> zones;
    return zones;
}

}  // namespace

bool ReverbZone::SetPreset(std::string_view name) {
    if (auto p = ParseReverbPreset(name)) {
        preset = *p;
        return true;
    }
    Log::Warning("audio: unknown reverb preset \"" + std::string(name) + "\", keeping \"" + presetName() + "\"");
    return false;
}

void ReverbZone::Dump(nlohmann::json& out) const {
    out["preset"] = presetName();
    // In effect: the active zone, and the device has its preset.
    const AudioSystem* s = AudioSystem::Current();
    out["applied"] = s && active() == this && s->device().Reverb() == preset;
}

const std::vector<ReverbZone*>& ReverbZone::all() { return Registry(); }

ReverbZone* ReverbZone::active() {
    for (ReverbZone* z : Registry())
        if (z->isActiveAndEnabled()) return z;
    return nullptr;
}

void ReverbZone::OnAttached() { Registry().push_back(this); }

void ReverbZone::OnDetached() { std::erase(Registry(), this); }

}  // namespace eng
