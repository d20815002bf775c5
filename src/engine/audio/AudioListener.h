// Where spatial sounds are heard from, and the engine's master volume.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

// Put one on the camera. The first active listener counts; without one, spatial
// sources play at full volume everywhere.
class AudioListener : public Component {
    TW_COMPONENT(AudioListener)
public:
    // The master volume, 0..1, over every source at once; 0 mutes everything. It belongs
    // to the process, like the speaker: it outlives scenes and engines.
    static float volume();
    static void SetVolume(float volume);

    // Every listener on a live scene object, in the order they joined.
    static const std::vector<AudioListener*>& all();
    // The first active and enabled one, or nullptr.
    static AudioListener* active();

    void Dump(nlohmann::json& out) const override;

protected:
    void OnAttached() override;
    void OnDetached() override;
};

}  // namespace eng
