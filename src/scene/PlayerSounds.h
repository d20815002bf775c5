// The sounds of play, synthesised at start-up (the menu music, ambience and click are the menu's).
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/synth/Signal.h"

namespace scene {

// Each recipe gives the same samples every run (fixed seeds). The signals are public so
// that tests can measure them; SoundClip (MadeAhead.h) makes the clips the sources play.
class PlayerSounds {
public:
    static eng::synth::Signal Shot();
    static eng::synth::Signal NoAmmo();
    // Two steps, looped while the player walks: one step every 0.3 s, about the pace
    // of the walking speed (a cell in a third of a second).
    static eng::synth::Signal Footsteps();
    static eng::synth::Signal Pickup();
    // The key in hand: a low latch clack, then three bright notes climbing.
    static eng::synth::Signal KeyTaken();
    static eng::synth::Signal DoorOpen();
    static eng::synth::Signal DoorClose();
    static eng::synth::Signal PlayerDead();
    // A short sting, so it never runs on into the next level.
    static eng::synth::Signal DeadMusic();
};

}  // namespace scene
