// The audio engine area: owns the sound device, keeps the sources' clocks on game time,
// starts delayed plays on time, and feeds the device the master volume, the listener
// and the reverb once a frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/System.h"

namespace eng {

class AudioSource;

// Sources, listeners and zones find the system of the running engine themselves.
// Every question a source asks (is it playing?) first brings the device to the current
// game time, so answers are exact at any moment of a frame, not only after the audio
// step.
class AudioSystem : public System {
public:
    // The null back end.
    AudioSystem();
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    ~AudioSystem() override;

    const char* Name() const override { return "audio"; }
    void OnUpdate(Engine& engine, float dt) override;

    AudioDevice& device() { return *device_; }
    const AudioDevice& device() const { return *device_; }
    // The system of the running engine, or nullptr.
    static AudioSystem* Current();

    // Brings the device to the current game time and starts the delayed plays that are
    // due, each as far into its clip as it should be by now.
    void Sync();
    // True when spatial sources are heard from a listener (one is active).
    bool SpatialHeard() const;

    // Registration, done by the components.
    void Add(AudioSource* source);
    void Remove(AudioSource* source);
    void Schedule(AudioSource* source);
    void Unschedule(AudioSource* source);
    // The master volume changed (AudioListener::SetVolume).
    void ApplyMasterVolume();

private:
    void ApplyReverb();
    void ApplyListener();

    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioSource*> scheduled_;
    double synced_ = -1;
    bool everSynced_ = false;
};

}  // namespace eng
