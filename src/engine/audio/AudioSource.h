// A sound source on an object: a clip with volume, pitch and loop; play, delayed play,
// one-shots on top, stop; its playing state and play count for the scene dump.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSystem;

// Sounds through the engine's AudioSystem. Fields may be changed at any time; the
// system passes them on to the device once a frame (and on every Play).
// A copy (of a template) carries the fields, not the playing state: it starts silent
// with a play count of 0. Deactivating or disabling the source stops it.
// Without an AudioSystem in the engine a source still counts its plays, but never
// reports playing, and a delayed play waits for a system to start it.
class AudioSource : public Component {
    TW_COMPONENT(AudioSource)
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;   // 0..1
    float pitch = 1.0f;    // speed factor: 1.3 is higher and shorter
    bool loop = false;
    bool mute = false;
    // Plays the clip whenever the source becomes active and enabled.
    bool playOnAwake = false;
    // Keeps the source out of the reverb (menu music, interface clicks).
    bool bypassReverbZones = false;
    // Heard from its object's position with a fall-off between the distances (world
    // units), when an AudioListener is active; otherwise at full volume everywhere.
    bool spatial = false;
    float minDistance = 1.0f;
    float maxDistance = 20.0f;

    AudioSource() = default;
    AudioSource(const AudioSource& other) = default;
    ~AudioSource() override;

    // Starts `clip` from the beginning (again, if it was playing); cancels a delayed play.
    void Play();
    // Stops the clip now and starts it after `seconds` of game time; 0 or less plays now.
    void PlayDelayed(float seconds);
    // Plays `oneShot` once at volume × `volumeScale` on top of whatever plays; the clip
    // field and a playing clip are left alone.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    // Stops the clip, the one-shots and a waiting delayed play.
    void Stop();

    // True while the clip sounds (not counting one-shots, nor a delayed play still waiting).
    bool isPlaying() const;
    // True while a delayed play waits to start.
    bool isScheduled() const { return state_.scheduled; }
    // One-shots sounding now.
    int oneShotsPlaying() const;
    // Every sound this source started: plays, delayed plays once they began, one-shots.
    int playCount() const { return state_.playCount; }
    // Seconds into the clip.
    double time() const;
    // The device's voice, kNoVoice before the first sound: for tools and tests that look
    // at the back end.
    VoiceId voice() const { return state_.voice; }

    void Dump(nlohmann::json& out) const override;

protected:
    void OnAttached() override;
    void OnDetached() override;
    void OnActivityChanged(bool active) override;

private:
    friend class AudioSystem;
    // Playing state: never copied, so a copy starts fresh.
    struct State {
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
        AudioSystem* system = nullptr;
        VoiceId voice = kNoVoice;
        VoiceParams sent;        // what the device has
        bool sentOnce = false;
        bool scheduled = false;
        double startAt = 0;      // game time of a delayed play
        int playCount = 0;
        bool warnedInactive = false;
        bool warnedNoClip = false;
    };

    AudioSystem* System() const;
    // The voice, made on first use; kNoVoice without a system or when none can be made.
    VoiceId Voice();
    bool CanPlay();
    void WarnOnce(bool& warned, const char* what) const;
    VoiceParams Params() const;
    // Hands the fields to the device when they changed.
    void PushParams();
    // Called by the system when a delayed play is due; `late` seconds after its time.
    void StartScheduled(double late);
    // The system is going away: forget its voice.
    void Forget();

    mutable State state_;
};

}  // namespace eng
