// The audio system: device clocks on game time, delayed plays, master volume, listener
// and reverb once a frame.
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/ReverbZone.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

// Game time adds up frame times in float: a play due at 0.5 s may find the clock at
// 0.4999999. The scene's delayed destruction allows the same.
constexpr double kDueTolerance = 1e-6;  // seconds

}  // namespace

AudioSystem::AudioSystem() : AudioSystem(std::make_unique<NullAudioDevice>()) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device)
    : device_(device ? std::move(device) : std::make_unique<NullAudioDevice>()) {
    // The master volume belongs to the process, so a new device takes over the current value
    // instead of its own default.
    device_->SetMasterVolume(AudioListener::volume());
}

// Sources may outlive the system. Their voices go while device_ still exists, and Forget clears
// their pointers so that they don't call into a dead system.
AudioSystem::~AudioSystem() {
    for (AudioSource* s : sources_) {
        if (s->state_.voice != kNoVoice) device_->DestroyVoice(s->state_.voice);
        s->Forget();
    }
}

AudioSystem* AudioSystem::Current() {
    Engine* e = Engine::current();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::Sync() {
    const double now = Time::timeAsDouble();
    // Repeated calls within a frame find the same time and skip the device. Testing for a
    // difference, not for growth, also passes on a clock that went back.
    if (!everSynced_ || now != synced_) {
        device_->Update(now);
        synced_ = now;
        everSynced_ = true;
    }
    if (scheduled_.empty()) return;
    std::vector<AudioSource*> due;
    for (AudioSource* s : scheduled_)
        if (s->state_.startAt <= now + kDueTolerance) due.push_back(s);
    if (due.empty()) return;
    // Starts run in order of due time, not of request; equal times keep their order in the list.
    std::stable_sort(due.begin(), due.end(),
                     [](AudioSource* a, AudioSource* b) { return a->state_.startAt < b->state_.startAt; });
    // Due sources leave the list before they start, so each delayed play begins once.
    std::erase_if(scheduled_, [&](AudioSource* s) { return std::find(due.begin(), due.end(), s) != due.end(); });
    // The tolerance can pick a play slightly early: due at 0.5 s with the clock at 0.4999999 gives
    // a negative lateness, which becomes 0.
    for (AudioSource* s : due) s->StartScheduled(std::max(0.0, now - s->state_.startAt));
}

bool AudioSystem::SpatialHeard() const { return AudioListener::active() != nullptr; }

void AudioSystem::OnUpdate(Engine& engine, float dt) {
    // Comes first so that the time already passed is counted with the old pitch and loop settings,
    // before PushParams sends new ones.
    Sync();
    ApplyMasterVolume();
    ApplyReverb();
    ApplyListener();
    for (AudioSource* s : sources_) s->PushParams();
}

void AudioSystem::Add(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Remove(AudioSource* source) { std::erase(sources_, source); }

void AudioSystem::Schedule(AudioSource* source) {
    // A source that is delayed again keeps its one entry; only its startAt has changed.
    if (std::find(scheduled_.begin(), scheduled_.end(), source) == scheduled_.end())
        scheduled_.push_back(source);
}

void AudioSystem::Unschedule(AudioSource* source) { std::erase(scheduled_, source); }

void AudioSystem::ApplyMasterVolume() {
    if (device_->MasterVolume() != AudioListener::volume()) device_->SetMasterVolume(AudioListener::volume());
}

void AudioSystem::ApplyReverb() {
    const ReverbZone* zone = ReverbZone::active();
    std::optional<ReverbPreset> wanted;
    if (zone) wanted = zone->preset;
    // The device keeps the choice even when it cannot apply it, so the warning appears once per
    // change of preset, not on every update.
    if (device_->Reverb() == wanted) return;
    if (!device_->SetReverb(wanted) && wanted)
        Log::Warning(std::string("audio: the device cannot apply the reverb \"") + ReverbPresetName(*wanted) + "\"");
}

void AudioSystem::ApplyListener() {
    // With no active listener the old position stays, which does no harm because PushParams then
    // sends sources as non-spatial.
    if (const AudioListener* l = AudioListener::active()) device_->SetListenerPosition(l->transform().position());
}

}  // namespace eng
