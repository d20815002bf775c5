// The silent back end's voices and clocks.
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// The same bounds as a real device takes: below this a voice would never end.
constexpr float kMinPitch = 0.01f;  // speed factor
constexpr float kMaxPitch = 10.0f;  // speed factor; OpenAL Soft's own limit

// Zero and negative pitches become 0.01, so clips still move forward and end; NaN or infinity
// plays at normal speed.
float ClampPitch(float p) { return std::isfinite(p) ? std::clamp(p, kMinPitch, kMaxPitch) : 1.0f; }

}  // namespace

NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

VoiceId NullAudioDevice::CreateVoice() {
    VoiceId id = nextId_++;
    // When the counter wraps round to 0 it moves on to 1, since 0 is kNoVoice.
    if (nextId_ == kNoVoice) nextId_ = 1;
    voices_[id] = Voice{};
    return id;
}

void NullAudioDevice::DestroyVoice(VoiceId voice) { voices_.erase(voice); }

void NullAudioDevice::SetParams(VoiceId voice, const VoiceParams& params) {
    if (Voice* v = Find(voice)) {
        v->params = params;
        v->params.pitch = ClampPitch(params.pitch);
    }
}

void NullAudioDevice::Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, double offset) {
    Voice* v = Find(voice);
    if (!v) return;
    // The old clip is stopped before the new one is checked, so a null, invalid or empty clip
    // leaves the voice silent. One-shots are not touched.
    v->position = 0;
    v->playing = false;
    v->clip = std::move(clip);
    if (!v->clip || !v->clip->valid()) return;
    const double length = v->clip->length();
    if (length <= 0) return;  // nothing to hear, nothing playing
    v->position = std::isfinite(offset) ? std::max(offset, 0.0) : 0.0;
    // The loop flag is read here, so SetParams has to come before Play. An offset of 2.5 s in a
    // looping 2 s clip starts at 0.5 s; without loop nothing plays.
    if (v->position >= length) {
        if (!v->params.loop) return;  // started past its end: already over
        v->position = std::fmod(v->position, length);
    }
    v->playing = true;
}

void NullAudioDevice::PlayOneShot(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    Voice* v = Find(voice);
    // Empty clips are turned away here, so they never count as sounding one-shots.
    if (!v || !clip || !clip->valid() || clip->length() <= 0) return;
    v->oneShots.push_back({std::move(clip), 0.0, volumeScale});
}

void NullAudioDevice::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        // The clip pointer is kept, so Clip still returns it after a stop.
        v->playing = false;
        v->position = 0;
        v->oneShots.clear();
    }
}

bool NullAudioDevice::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->playing;
}

int NullAudioDevice::OneShotsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? static_cast<int>(v->oneShots.size()) : 0;
}

double NullAudioDevice::PlaybackPosition(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->playing ? v->position : 0.0;
}

void NullAudioDevice::SetMasterVolume(float volume) {
    master_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

bool NullAudioDevice::SetReverb(std::optional<ReverbPreset> preset) {
    reverb_ = preset;
    return true;
}

void NullAudioDevice::Advance(Voice& v, double seconds) {
    // Positions are in clip seconds: 0.5 s of game time at pitch 2 moves every sound of the voice
    // by 1 s.
    const double clipSeconds = seconds * v.params.pitch;
    if (v.playing) {
        const double length = v.clip->length();
        v.position += clipSeconds;
        if (v.position >= length) {
            // fmod copes with a step longer than the clip: a 2 s loop at 1.5 s that moves 5 s
            // reaches 6.5 s and wraps to 0.5 s. The length is above 0, because Play starts nothing
            // shorter.
            if (v.params.loop) v.position = std::fmod(v.position, length);
            else { v.playing = false; v.position = 0; }
        }
    }
    for (OneShot& s : v.oneShots) s.position += clipSeconds;
    // One-shots ignore the loop flag and are dropped at their end, which also releases their share
    // of the clip.
    std::erase_if(v.oneShots, [](const OneShot& s) { return s.position >= s.clip->length(); });
}

void NullAudioDevice::Update(double now) {
    // The first call and a clock that goes back only set the reference time. A first Update at 5 s
    // thus moves no voice by 5 s, and after a jump from 30 s to 0 s voices carry on from where
    // they were.
    if (!clockSet_ || now < clock_) {
        clock_ = now;
        clockSet_ = true;
        return;
    }
    const double passed = now - clock_;
    clock_ = now;
    if (passed <= 0) return;
    for (auto& [id, v] : voices_) Advance(v, passed);
}

const VoiceParams* NullAudioDevice::Params(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? &v->params : nullptr;
}

std::shared_ptr<const AudioClip> NullAudioDevice::Clip(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->clip : nullptr;
}

float NullAudioDevice::AudibleVolume(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v || !v->playing) return 0.0f;
    // Distance fall-off is not included, so a far spatial voice reads the same as a near one.
    return std::clamp(v->params.volume, 0.0f, 1.0f) * master_;
}

bool NullAudioDevice::Reverberated(VoiceId voice) const {
    const Voice* v = Find(voice);
    // Looks only at the settings, so a voice that is not playing can also give true.
    return v && reverb_.has_value() && v->params.reverb;
}

}  // namespace eng
