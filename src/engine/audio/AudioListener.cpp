// The listener component and the process-wide master volume.
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"

namespace eng {
namespace {

// Holds one master volume and one list of attached listeners for the whole process. Listeners join
// and leave the list as they attach and detach, and the audio system reads both on its update.
float& MasterVolume() {
    static float volume = 1.0f;
    return volume;
}

std::vector<AudioListener*>& Registry() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}

}  // namespace

float AudioListener::volume() { return MasterVolume(); }

void AudioListener::SetVolume(float volume) {
    // NaN or infinity becomes full volume; 1.5 is clamped to 1.
    MasterVolume() = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    // Reaches the device now instead of at the next update.
    if (AudioSystem* s = AudioSystem::Current()) s->ApplyMasterVolume();
}

void AudioListener::Dump(nlohmann::json& out) const { out["volume"] = volume(); }

const std::vector<AudioListener*>& AudioListener::all() { return Registry(); }

AudioListener* AudioListener::active() {
    for (AudioListener* l : Registry())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

void AudioListener::OnAttached() { Registry().push_back(this); }

void AudioListener::OnDetached() { std::erase(Registry(), this); }

}  // namespace eng
