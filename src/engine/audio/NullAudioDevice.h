// The silent back end: keeps every voice's state and clock as a real device would, for
// headless runs, tests and machines without a sound card.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace eng {

// A voice plays for its clip's length divided by its pitch, counted on the clock that
// Update() brings forward; looping voices wrap. Nothing is mixed.
class NullAudioDevice : public AudioDevice {
public:
    std::string Name() const override { return "null"; }

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    void Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, double offset = 0.0) override;
    void PlayOneShot(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    int OneShotsPlaying(VoiceId voice) const override;
    double PlaybackPosition(VoiceId voice) const override;

    void SetMasterVolume(float volume) override;
    float MasterVolume() const override { return master_; }
    void SetListenerPosition(Vec3 position) override { listener_ = position; }

    bool SetReverb(std::optional<ReverbPreset> preset) override;
    std::optional<ReverbPreset> Reverb() const override { return reverb_; }

    void Update(double now) override;

    // For tests: what a real device would be doing.
    std::size_t voiceCount() const { return voices_.size(); }
    const VoiceParams* Params(VoiceId voice) const;
    std::shared_ptr<const AudioClip> Clip(VoiceId voice) const;
    // The gain a listener would hear for the main clip: volume × master, 0 when silent.
    float AudibleVolume(VoiceId voice) const;
    // True when the voice's sound would go through the reverb now.
    bool Reverberated(VoiceId voice) const;
    Vec3 listenerPosition() const { return listener_; }
    double clock() const { return clock_; }

private:
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        double position = 0;
        float volumeScale = 1;
    };
    struct Voice {
        VoiceParams params;
        std::shared_ptr<const AudioClip> clip;
        double position = 0;
        bool playing = false;
        std::vector<OneShot> oneShots;
    };
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    static void Advance(Voice& v, double seconds);

    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
    float master_ = 1.0f;
    Vec3 listener_;
    std::optional<ReverbPreset> reverb_;
    double clock_ = 0;
    bool clockSet_ = false;
};

}  // namespace eng
