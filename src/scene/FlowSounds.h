// The menu music, the button click and the level ambience, synthesised from fixed seeds.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

namespace scene {

// A slow minor-key tune over a dungeon drone, 16 s, made to loop without a seam.
std::shared_ptr<const eng::AudioClip> MenuMusicClip();
// A short dry tick for every button.
std::shared_ptr<const eng::AudioClip> ClickClip();
// The dungeon at rest: a low rumble, a faint drone and the odd drip, 12 s, looping.
std::shared_ptr<const eng::AudioClip> LevelAmbienceClip();
// Starts making the two long loops on worker threads, the music first: for a run whose
// sound is heard, so that the menu's first frame does not wait for a whole tune and the
// first level does not hitch on its ambience. A silent run leaves them unmade.
void MakeLongLoopsAhead();

}  // namespace scene
