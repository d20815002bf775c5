// The sound back-end interface: voices that play clips, the master volume and one reverb.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ReverbPreset.h"
#include "engine/core/Math.h"

namespace eng {

// A voice is one playing position of a source: its main clip, plus any one-shots that
// play on top of it with its settings.
using VoiceId = std::uint32_t;
constexpr VoiceId kNoVoice = 0;

struct VoiceParams {
    float volume = 1.0f;         // 0..1
    float pitch = 1.0f;          // speed factor: 2 is an octave up and half as long
    bool loop = false;
    bool reverb = true;          // sends to the reverb, when one is set
    bool spatial = false;        // false: plays at the listener, unattenuated
    Vec3 position;               // world position, used when spatial
    float minDistance = 1.0f;    // world units: full volume up to here
    float maxDistance = 20.0f;   // world units: silent from here on (linear fall between)
};

// Every call takes any id, including kNoVoice and ids already destroyed: those do
// nothing and read as silent. A back end that cannot make a voice returns kNoVoice,
// so a sound that cannot play is quiet instead of an error.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // A short name for the log and the dump: "null", "OpenAL Soft".
    virtual std::string Name() const = 0;

    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    // Applies at once, to the main clip and to the voice's one-shots.
    virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
    // Starts `clip` from `offset` seconds of the clip (0: the start), replacing the main
    // clip; one-shots go on. A null or invalid clip stops the main clip.
    virtual void Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, double offset = 0.0) = 0;
    // Plays `clip` once on top of the main clip, at the voice's volume × `volumeScale`.
    virtual void PlayOneShot(VoiceId voice, std::shared_ptr<const AudioClip> clip,
                             float volumeScale = 1.0f) = 0;
    // Stops the main clip and every one-shot of the voice.
    virtual void Stop(VoiceId voice) = 0;
    // True while the main clip sounds (a looping clip until stopped).
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual int OneShotsPlaying(VoiceId voice) const = 0;
    // Seconds into the main clip (at its own rate, so pitch 2 runs twice as fast).
    virtual double PlaybackPosition(VoiceId voice) const = 0;

    // Multiplies every voice; 0 mutes everything at once.
    virtual void SetMasterVolume(float volume) = 0;
    virtual float MasterVolume() const = 0;
    // Where spatial voices are heard from (world units).
    virtual void SetListenerPosition(Vec3 position) = 0;

    // The reverb every voice with `reverb` set goes through; nothing: dry.
    // Returns false when the back end cannot apply it (the choice is still kept).
    virtual bool SetReverb(std::optional<ReverbPreset> preset) = 0;
    virtual std::optional<ReverbPreset> Reverb() const = 0;

    // Brings the device to game time `now` (seconds). The null device advances its
    // voices' clocks by the time passed since the last call; a real device reclaims
    // finished one-shots. A clock that goes back (a new scene) is taken as is.
    virtual void Update(double now) = 0;
};

}  // namespace eng
