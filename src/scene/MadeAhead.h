// The scene's costly sound recipes, started on workers before they are needed.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/synth/Signal.h"
#include "engine/core/Prepared.h"

namespace scene {

// One slot per recipe and arguments: `MadeAhead<&ZombieSounds::Growl>().Start()` as soon as
// the program knows it will build the scene, `MadeAhead<&ZombieSounds::Growl>().Take()` in
// the builder that needs it. A builder that finds nothing started makes it there, as a
// test that builds the scene alone does; the result is the same either way.
template <auto Recipe, auto... Args>
auto& MadeAhead() {
    using T = decltype(Recipe(Args...));
    static eng::Prepared<T> slot([] { return Recipe(Args...); });
    return slot;
}

// Whether this run's sounds will be heard; false with the null audio device, set by
// PrepareGameScene before the scene is built.
inline bool& SoundsHeard() {
    static bool heard = true;
    return heard;
}

// The clip of a short sound's recipe: taken from the workers when the sound will be
// heard; otherwise made only if something asks for its length or samples (the null
// device does when the sound first plays), so a silent start synthesises nothing. The
// samples are the same either way.
template <auto Recipe>
std::shared_ptr<const eng::AudioClip> SoundClip(const char* name) {
    if (SoundsHeard()) return MadeAhead<Recipe>().Take().ToClip(name);
    return eng::AudioClip::MakeDeferred(name, 1, eng::synth::kDefaultRate, [] {
        eng::synth::Signal s = MadeAhead<Recipe>().Take();
        return s.samples();
    });
}

}  // namespace scene
