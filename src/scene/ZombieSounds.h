// The zombies' voices, synthesised at start-up: the idle moan and the growl of attack.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/synth/Signal.h"

namespace scene {

// Fixed seeds: the same samples every run. Every zombie shares the two clips; its own
// pitch, drawn at creation, keeps a horde from sounding like one voice.
class ZombieSounds {
public:
    // A long, hollow groan that opens from "oo" to "aw" and sags, about 2 s.
    static eng::synth::Signal Moan();
    // A short, hoarse snarl with a rattle, under a second: on sighting the player and
    // at every blow.
    static eng::synth::Signal Growl();

    static std::shared_ptr<const eng::AudioClip> MoanClip();
    static std::shared_ptr<const eng::AudioClip> GrowlClip();
};

}  // namespace scene
