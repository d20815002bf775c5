// The OpenAL Soft back end: voices as OpenAL sources, the reverb through EFX.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace eng {

// Plays in real time on the device's own mixing thread; Update() only reclaims the
// sources of finished one-shots and the buffers of clips nobody holds any more.
// Spatial voices are heard on the plane (x, y) with a linear fall between the
// voice's min and max distance.
class OpenAlAudioDevice : public AudioDevice {
public:
    // Opens a playback device by name ("" for the default). Null, with the reason in
    // `error`, when there is none (no sound card) or no context can be made.
    static std::unique_ptr<OpenAlAudioDevice> Open(const std::string& deviceName = "",
                                                   std::string* error = nullptr);
    // A device that mixes into memory on Render() instead of a sound card (stereo
    // float at `sampleRate`): deterministic output for tests and offline renders.
    static std::unique_ptr<OpenAlAudioDevice> OpenLoopback(int sampleRate, std::string* error = nullptr);
    // OpenAL when it can start; otherwise the null back end, with one line in the log
    // saying why, so the game goes on silently.
    static std::unique_ptr<AudioDevice> OpenOrNull(const std::string& deviceName = "");

    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    std::string Name() const override;
    // False when the device lacks EFX: reverb choices are then kept but not heard.
    bool hasReverb() const;
    bool isLoopback() const;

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
    float MasterVolume() const override;
    void SetListenerPosition(Vec3 position) override;

    bool SetReverb(std::optional<ReverbPreset> preset) override;
    std::optional<ReverbPreset> Reverb() const override;

    void Update(double now) override;

    // Loopback devices only: mixes `frames` stereo frames (interleaved floats) into `out`.
    // Does nothing on a playback device.
    void Render(float* out, int frames);

private:
    struct Impl;
    explicit OpenAlAudioDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
