// Sound source: voice on first use, plays and delayed plays through the AudioSystem.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

// Turns play requests on a component into calls on a device voice that is made for the first
// sound. A start needs the device clock at game time (Sync), then the current fields (PushParams),
// then the clip; a delayed play is queued in the system, which calls StartScheduled once it is
// due. The system keeps raw pointers to its sources, so a source that is detached or destroyed
// must leave both of its lists. After a detach state_.system is null, and the destructor has
// nothing left to undo.
AudioSource::~AudioSource() {
    if (state_.system) {
        state_.system->Unschedule(this);
        state_.system->Remove(this);
        if (state_.voice != kNoVoice) state_.system->device().DestroyVoice(state_.voice);
    }
}

AudioSystem* AudioSource::System() const {
    // A source attached before the system was added finds it on first use.
    if (!state_.system && isActiveAndEnabled()) {
        if (AudioSystem* s = AudioSystem::Current()) {
            state_.system = s;
            s->Add(const_cast<AudioSource*>(this));
        }
    }
    return state_.system;
}

VoiceId AudioSource::Voice() {
    AudioSystem* s = System();
    if (!s) return kNoVoice;
    if (state_.voice == kNoVoice) {
        state_.voice = s->device().CreateVoice();
        // A new voice has received no parameters, so the next PushParams must send them even if
        // they equal the last ones sent.
        state_.sentOnce = false;
    }
    return state_.voice;
}

void AudioSource::WarnOnce(bool& warned, const char* what) const {
    if (warned) return;
    warned = true;
    Log::Warning(std::string("audio: ") + what + " on \"" + gameObject().name + "\"");
}

bool AudioSource::CanPlay() {
    if (isActiveAndEnabled()) return true;
    WarnOnce(state_.warnedInactive, "cannot play an inactive or disabled source");
    return false;
}

VoiceParams AudioSource::Params() const {
    VoiceParams p;
    // mute wins over volume. A volume that is not finite counts as silence, and 1.7 is sent as 1.
    p.volume = mute ? 0.0f : std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    p.pitch = pitch;
    p.loop = loop;
    p.reverb = !bypassReverbZones;
    p.spatial = spatial;
    p.position = gameObject().transform().position();
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    return p;
}

void AudioSource::PushParams() {
    if (state_.voice == kNoVoice || !state_.system) return;
    VoiceParams p = Params();
    // Without an active listener there is no point to measure distance from, so the voice is told
    // to play unattenuated.
    if (!state_.system->SpatialHeard()) p.spatial = false;
    const VoiceParams& s = state_.sent;
    // Comparing with the last parameters sent spares the device a call for each unchanged source
    // in the per-frame push.
    bool same = state_.sentOnce && s.volume == p.volume && s.pitch == p.pitch && s.loop == p.loop &&
                s.reverb == p.reverb && s.spatial == p.spatial && s.position == p.position &&
                s.minDistance == p.minDistance && s.maxDistance == p.maxDistance;
    if (same) return;
    state_.system->device().SetParams(state_.voice, p);
    state_.sent = p;
    state_.sentOnce = true;
}

void AudioSource::Play() {
    if (!CanPlay()) return;
    if (AudioSystem* s = System()) {
        // The clock must be current before the clip starts, or the next Update would also count
        // time from before the start. With the null device's clock at 1.0 s and a Play at 1.5 s,
        // an Update at 2.0 s would move the clip by 1.0 s instead of 0.5 s.
        s->Sync();
        s->Unschedule(this);
    }
    state_.scheduled = false;
    if (!clip) {
        WarnOnce(state_.warnedNoClip, "Play on a source without a clip");
        return;
    }
    // Counted before a voice is asked for, so a play that no device can sound still counts.
    ++state_.playCount;
    if (Voice() == kNoVoice) return;
    PushParams();
    state_.system->device().Play(state_.voice, clip);
}

void AudioSource::PlayDelayed(float seconds) {
    // Written as a negation so that NaN also plays at once.
    if (!(seconds > 0)) {
        Play();
        return;
    }
    if (!CanPlay()) return;
    AudioSystem* s = System();
    if (s) s->Sync();
    if (state_.voice != kNoVoice && s) s->device().Play(state_.voice, nullptr);  // stops the clip only
    state_.scheduled = true;
    state_.startAt = Time::timeAsDouble() + seconds;
    if (s) s->Schedule(this);
}

void AudioSource::StartScheduled(double late) {
    state_.scheduled = false;
    if (!clip) return;
    ++state_.playCount;
    if (Voice() == kNoVoice) return;
    PushParams();
    // Lateness is in game seconds, the offset in clip seconds: 0.02 s late at pitch 1.5 starts
    // 0.03 s into the clip.
    state_.system->device().Play(state_.voice, clip, late * state_.sent.pitch);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!CanPlay()) return;
    if (!oneShot) {
        WarnOnce(state_.warnedNoClip, "PlayOneShot without a clip");
        return;
    }
    if (AudioSystem* s = System()) s->Sync();
    ++state_.playCount;
    if (Voice() == kNoVoice) return;
    PushParams();
    state_.system->device().PlayOneShot(state_.voice, std::move(oneShot),
                                        std::clamp(std::isfinite(volumeScale) ? volumeScale : 0.0f, 0.0f, 1.0f));
}

void AudioSource::Stop() {
    state_.scheduled = false;
    if (!state_.system) return;
    // A delayed play that is already due still starts and counts here, before the device stop
    // below silences it.
    state_.system->Sync();
    state_.system->Unschedule(this);
    if (state_.voice != kNoVoice) state_.system->device().Stop(state_.voice);
}

bool AudioSource::isPlaying() const {
    if (state_.voice == kNoVoice || !state_.system) return false;
    state_.system->Sync();
    return state_.system->device().IsPlaying(state_.voice);
}

int AudioSource::oneShotsPlaying() const {
    if (state_.voice == kNoVoice || !state_.system) return 0;
    state_.system->Sync();
    return state_.system->device().OneShotsPlaying(state_.voice);
}

double AudioSource::time() const {
    if (state_.voice == kNoVoice || !state_.system) return 0.0;
    state_.system->Sync();
    return state_.system->device().PlaybackPosition(state_.voice);
}

void AudioSource::Dump(nlohmann::json& out) const {
    out["clip"] = clip ? nlohmann::json(clip->name()) : nlohmann::json(nullptr);
    // With a voice, isPlaying syncs and may start a due delayed play, so it runs before the play
    // count and the scheduled flag are read.
    out["playing"] = isPlaying();
    out["playCount"] = state_.playCount;
    out["scheduled"] = state_.scheduled;
    out["oneShots"] = oneShotsPlaying();
    out["volume"] = volume;
    out["pitch"] = pitch;
    out["loop"] = loop;
    out["mute"] = mute;
}

void AudioSource::OnAttached() {
    if (AudioSystem* s = AudioSystem::Current()) {
        state_.system = s;
        s->Add(this);
    }
}

void AudioSource::OnDetached() {
    if (!state_.system) return;
    state_.system->Unschedule(this);
    if (state_.voice != kNoVoice) state_.system->device().DestroyVoice(state_.voice);
    state_.system->Remove(this);
    state_.voice = kNoVoice;
    state_.scheduled = false;
    state_.system = nullptr;
}

void AudioSource::OnActivityChanged(bool active) {
    if (!active) {
        Stop();
        return;
    }
    if (playOnAwake && clip) Play();
}

// Makes no device call: the system's destructor, which calls this, has already destroyed the
// voice.
void AudioSource::Forget() {
    state_.voice = kNoVoice;
    state_.system = nullptr;
    state_.scheduled = false;
}

}  // namespace eng
