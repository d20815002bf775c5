// OpenAL Soft back end: device and context, sources per voice, a pool for one-shots,
// buffers cached per clip, EFX reverb.
#include "engine/sdl/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/sdl/OpenAlEfx.h"
#include "engine/sdl/QuietAudioLibraries.h"

namespace eng {
namespace {

constexpr float kMinPitch = 0.01f;  // speed factor; AL_PITCH must stay above 0
constexpr float kMaxPitch = 10.0f;  // speed factor; OpenAL Soft clamps higher values anyway
// One send is all we use: every source feeds the one reverb slot.
constexpr ALCint kAuxSends = 1;

// NaN passes through std::clamp unchanged, so it is caught first: a broken pitch plays at normal
// speed, a broken gain below is silent.
float ClampPitch(float p) { return std::isfinite(p) ? std::clamp(p, kMinPitch, kMaxPitch) : 1.0f; }
float ClampGain(float g) { return std::isfinite(g) ? std::clamp(g, 0.0f, 1.0f) : 0.0f; }

}  // namespace

// Owns every OpenAL object of the device. A source is either held by a voice or one-shot, or lies
// in spareSources; sources are deleted only in the destructor, so their number stays at the
// highest ever needed at once.
struct OpenAlAudioDevice::Impl {
    struct OneShot {
        ALuint source = 0;
        // Keeps the clip alive while its source may play, which stops Update from deleting the
        // buffer under it.
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1;
    };
    struct Voice {
        ALuint source = 0;
        VoiceParams params;
        std::shared_ptr<const AudioClip> clip;
        std::vector<OneShot> oneShots;
    };
    struct Buffer {
        // Weak, so that the cache itself never keeps a clip alive; expiry is the sign that the
        // buffer can go.
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::string name;
    OpenAlEfx efx;
    std::unordered_map<VoiceId, Voice> voices;
    std::unordered_map<const AudioClip*, Buffer> buffers;
    std::vector<ALuint> spareSources;
    VoiceId nextId = 1;
    float master = 1.0f;
    std::optional<ReverbPreset> reverb;
    bool warnedNoSource = false;

    // OpenAL calls act on the current context, not on a device argument. With two devices open,
    // skipping this would change the other one's sources.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }
    Voice* Find(VoiceId id) {
        auto it = voices.find(id);
        return it == voices.end() ? nullptr : &it->second;
    }
    const Voice* Find(VoiceId id) const {
        auto it = voices.find(id);
        return it == voices.end() ? nullptr : &it->second;
    }

    // Returns 0 when no source can be had. A pooled source still carries its last user's gain,
    // pitch and position, so run Apply on it before playing.
    ALuint TakeSource() {
        if (!spareSources.empty()) {
            ALuint s = spareSources.back();
            spareSources.pop_back();
            return s;
        }
        // Clears any error left by an earlier call, so that the check below judges alGenSources
        // alone.
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) {
            if (!warnedNoSource) Log::Warning("audio: out of OpenAL sources, some sounds stay silent");
            warnedNoSource = true;
            return 0;
        }
        return s;
    }
    // The source must stop before its buffer is detached, since OpenAL refuses the change while it
    // plays; and a buffer still attached to a source cannot be deleted.
    void GiveBack(ALuint s) {
        if (!s) return;
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
        spareSources.push_back(s);
    }

    // Uploads a clip at its first use and hands out the same buffer afterwards; 0 means failure.
    // The clip must not be null. As the key is a bare address, a hit counts only while the weak
    // pointer is alive: a new clip may have been allocated where a dead one lay.
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) {
            if (!it->second.clip.expired()) return it->second.buffer;
            alDeleteBuffers(1, &it->second.buffer);  // an old clip at the same address
            buffers.erase(it);
        }
        alGetError();
        ALuint b = 0;
        alGenBuffers(1, &b);
        std::vector<short> pcm = clip->ToPcm16();
        alBufferData(b, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(short)), clip->sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            Log::Warning("audio: OpenAL refused the clip \"" + clip->name() + "\"");
            if (b) alDeleteBuffers(1, &b);
            return 0;
        }
        buffers[clip.get()] = {clip, b};
        return b;
    }

    // Sets every property this class uses, so nothing of a pooled source's former voice is left.
    // Looping comes separately from the parameters because one-shots share their voice's settings
    // but must end by themselves.
    void Apply(ALuint s, const VoiceParams& p, float volumeScale, bool loop) const {
        // The product is clamped, not its factors: volume 0.8 with scale 0.5 gives 0.4, while 0.9
        // with scale 2 gives 1.
        alSourcef(s, AL_GAIN, ClampGain(p.volume * volumeScale));
        alSourcef(s, AL_PITCH, ClampPitch(p.pitch));
        alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        if (p.spatial) {
            alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(s, AL_POSITION, p.position.x, p.position.y, 0.0f);
            // Under the linear clamped model, gain falls from 1 at the min distance to 0 at the
            // max. With 2 and 10, a voice 6 units away plays at 1 - (6 - 2) / (10 - 2) = 0.5.
            alSourcef(s, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 0.0f));
            alSourcef(s, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
            alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
        } else {
            // Relative to the listener and at its very place, so moving the listener changes
            // nothing; rolloff 0 switches distance attenuation off.
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
            alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
        }
        efx.Connect(s, p.reverb);
    }

    // Paused counts as sounding, so a paused source keeps its place instead of being reclaimed. A
    // source that has not been started does not count.
    static bool Sounding(ALuint s) {
        if (!s) return false;
        ALint state = AL_STOPPED;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    void ReclaimOneShots(Voice& v) {
        std::erase_if(v.oneShots, [&](OneShot& o) {
            if (Sounding(o.source)) return false;
            GiveBack(o.source);
            return true;
        });
    }

    // Takes over the device at once, so after a failure the caller need only drop the Impl: its
    // destructor closes whatever was opened. Missing EFX is not a failure.
    bool Setup(ALCdevice* dev, const ALCint* attributes, std::string* error) {
        device = dev;
        context = alcCreateContext(device, attributes);
        if (!context || !alcMakeContextCurrent(context)) {
            if (error) *error = "cannot create an OpenAL context";
            return false;
        }
        alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
        // Seen from above: x to the right, y up, the listener looking down the depth axis.
        const ALfloat orientation[6] = {0, 0, -1, 0, 1, 0};
        alListenerfv(AL_ORIENTATION, orientation);
        const ALCchar* spec = alcGetString(device, ALC_DEVICE_SPECIFIER);
        name = std::string("OpenAL Soft") + (spec ? std::string(" (") + spec + ")" : "");
        if (!efx.Init(device)) Log::Warning("audio: the OpenAL device has no EFX, reverb is off");
        return true;
    }

    // The order matters: sources go before the buffers attached to them, both before the context
    // they live in, and the context before its device. GiveBack moves the voices' sources into the
    // pool first, so one call deletes them all.
    ~Impl() {
        if (context) {
            MakeCurrent();
            for (auto& [id, v] : voices) {
                for (auto& o : v.oneShots) GiveBack(o.source);
                GiveBack(v.source);
            }
            if (!spareSources.empty())
                alDeleteSources(static_cast<ALsizei>(spareSources.size()), spareSources.data());
            for (auto& [key, b] : buffers) alDeleteBuffers(1, &b.buffer);
            efx.Release();
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenAlAudioDevice::~OpenAlAudioDevice() = default;

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(const std::string& deviceName, std::string* error) {
    QuietAudioLibraries();
    ALCdevice* dev = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!dev) {
        if (error) *error = deviceName.empty() ? "no default OpenAL device" : "no OpenAL device \"" + deviceName + "\"";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // Name and value pairs, closed by a 0.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, kAuxSends, 0};
    if (!impl->Setup(dev, attributes, error)) return nullptr;
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(impl)));
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::OpenLoopback(int sampleRate, std::string* error) {
    QuietAudioLibraries();
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        if (error) *error = "OpenAL has no loopback devices";
        return nullptr;
    }
    // The loopback calls belong to an extension, so they are looked up at run time and may come
    // back null.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* dev = open ? open(nullptr) : nullptr;
    if (!dev || !render) {
        if (error) *error = "cannot open an OpenAL loopback device";
        // No Impl owns the device yet, so it is closed by hand here.
        if (dev) alcCloseDevice(dev);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->loopback = true;
    impl->renderSamples = render;
    // Stereo floats are what Render's caller must provide room for; changing the format here
    // changes the size of that buffer.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate,
                                 ALC_MAX_AUXILIARY_SENDS, kAuxSends, 0};
    if (!impl->Setup(dev, attributes, error)) return nullptr;
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(impl)));
}

std::unique_ptr<AudioDevice> OpenAlAudioDevice::OpenOrNull(const std::string& deviceName) {
    std::string error;
    if (auto device = Open(deviceName, &error)) {
        Log::Write("audio: playing on " + device->Name());
        return device;
    }
    Log::Warning("no sound device (" + error + "): playing without sound (null audio back end)");
    return std::make_unique<NullAudioDevice>();
}

std::string OpenAlAudioDevice::Name() const { return impl_->name; }
bool OpenAlAudioDevice::hasReverb() const { return impl_->efx.available(); }
bool OpenAlAudioDevice::isLoopback() const { return impl_->loopback; }

// Each voice holds one source for its whole life, so kNoVoice comes back when OpenAL has none
// left. The other methods ignore an unknown id or answer with false or zero.
VoiceId OpenAlAudioDevice::CreateVoice() {
    impl_->MakeCurrent();
    ALuint s = impl_->TakeSource();
    if (!s) return kNoVoice;
    VoiceId id = impl_->nextId++;
    // Keeps the failure value from being given out as an id when the counter reaches it.
    if (impl_->nextId == kNoVoice) impl_->nextId = 1;
    Impl::Voice& v = impl_->voices[id];
    v.source = s;
    impl_->Apply(s, v.params, 1.0f, v.params.loop);
    return id;
}

void OpenAlAudioDevice::DestroyVoice(VoiceId voice) {
    Impl::Voice* v = impl_->Find(voice);
    if (!v) return;
    impl_->MakeCurrent();
    for (auto& o : v->oneShots) impl_->GiveBack(o.source);
    impl_->GiveBack(v->source);
    impl_->voices.erase(voice);
}

// Reaches sounds already playing, one-shots included; each of those keeps the volume scale it was
// started with.
void OpenAlAudioDevice::SetParams(VoiceId voice, const VoiceParams& params) {
    Impl::Voice* v = impl_->Find(voice);
    if (!v) return;
    impl_->MakeCurrent();
    v->params = params;
    impl_->Apply(v->source, params, 1.0f, params.loop);
    for (auto& o : v->oneShots) impl_->Apply(o.source, params, o.volumeScale, false);
}

// Replaces what the voice's own source plays and leaves its one-shots running. The old sound is
// ended first, so a null or empty clip, or one OpenAL refuses, leaves the voice silent.
void OpenAlAudioDevice::Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, double offset) {
    Impl::Voice* v = impl_->Find(voice);
    if (!v) return;
    impl_->MakeCurrent();
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, 0);
    // Only after the buffer is detached: once the last holder is gone, the next Update may delete
    // it.
    v->clip.reset();
    if (!clip || !clip->valid() || clip->frames() == 0) return;
    if (!std::isfinite(offset) || offset < 0) offset = 0;
    if (offset >= clip->length()) {
        if (!v->params.loop) return;  // started past its end: already over
        // A loop starts where it would have come round to: offset 5 in a clip of 2 seconds becomes
        // 1. Length is above zero here, as clips without frames have returned already.
        offset = std::fmod(offset, clip->length());
    }
    ALuint buffer = impl_->BufferFor(clip);
    if (!buffer) return;
    v->clip = std::move(clip);
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
    impl_->Apply(v->source, v->params, 1.0f, v->params.loop);
    // Set on the stopped source after its buffer is attached; the offset then takes effect when
    // play begins.
    if (offset > 0) alSourcef(v->source, AL_SEC_OFFSET, static_cast<ALfloat>(offset));
    alSourcePlay(v->source);
}

// Uses a source of its own, so one-shots overlap each other and the voice's main clip. Without a
// free source the sound is dropped.
void OpenAlAudioDevice::PlayOneShot(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    Impl::Voice* v = impl_->Find(voice);
    if (!v || !clip || !clip->valid() || clip->frames() == 0) return;
    impl_->MakeCurrent();
    ALuint buffer = impl_->BufferFor(clip);
    if (!buffer) return;
    ALuint s = impl_->TakeSource();
    if (!s) return;
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    impl_->Apply(s, v->params, volumeScale, false);
    alSourcePlay(s);
    // From here on SetParams, Stop and Update can find the source; one left out of this list would
    // never return to the pool.
    v->oneShots.push_back({s, std::move(clip), volumeScale});
}

void OpenAlAudioDevice::Stop(VoiceId voice) {
    Impl::Voice* v = impl_->Find(voice);
    if (!v) return;
    impl_->MakeCurrent();
    // The main source keeps its buffer and clip, so IsPlaying turns false through the source's
    // state, not through a missing clip.
    alSourceStop(v->source);
    for (auto& o : v->oneShots) impl_->GiveBack(o.source);
    v->oneShots.clear();
}

// Tells of the main clip only; one-shots are counted by OneShotsPlaying.
bool OpenAlAudioDevice::IsPlaying(VoiceId voice) const {
    const Impl::Voice* v = impl_->Find(voice);
    if (!v || !v->clip) return false;
    impl_->MakeCurrent();
    return Impl::Sounding(v->source);
}

int OpenAlAudioDevice::OneShotsPlaying(VoiceId voice) const {
    const Impl::Voice* v = impl_->Find(voice);
    if (!v) return 0;
    impl_->MakeCurrent();
    // Asks each source, since finished one-shots stay in the list until the next Update.
    return static_cast<int>(std::count_if(v->oneShots.begin(), v->oneShots.end(),
                                          [](const Impl::OneShot& o) { return Impl::Sounding(o.source); }));
}

double OpenAlAudioDevice::PlaybackPosition(VoiceId voice) const {
    // Also makes the context current and proves that the voice exists, which the unchecked Find
    // below relies on.
    if (!IsPlaying(voice)) return 0.0;
    ALfloat seconds = 0;
    alGetSourcef(impl_->Find(voice)->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlAudioDevice::SetMasterVolume(float volume) {
    impl_->MakeCurrent();
    // A broken value means full volume here, unlike in ClampGain, where it means silence.
    impl_->master = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    alListenerf(AL_GAIN, impl_->master);
}

float OpenAlAudioDevice::MasterVolume() const { return impl_->master; }

void OpenAlAudioDevice::SetListenerPosition(Vec3 position) {
    impl_->MakeCurrent();
    // Depth is dropped, as it is for sources in Apply, so it adds nothing to the distance heard.
    alListener3f(AL_POSITION, position.x, position.y, 0.0f);
}

bool OpenAlAudioDevice::SetReverb(std::optional<ReverbPreset> preset) {
    impl_->MakeCurrent();
    // Stored before it is applied, so Reverb() reports the choice even when the effect cannot be
    // set.
    impl_->reverb = preset;
    return impl_->efx.Apply(preset);
}

std::optional<ReverbPreset> OpenAlAudioDevice::Reverb() const { return impl_->reverb; }

void OpenAlAudioDevice::Update(double) {
    impl_->MakeCurrent();
    // Goes first because it detaches the buffers of finished one-shots and lets go of their clips;
    // the sweep below can then free those buffers in the same call.
    for (auto& [id, v] : impl_->voices) impl_->ReclaimOneShots(v);
    // Clips nobody holds any more: no source plays them (voices keep theirs alive).
    std::erase_if(impl_->buffers, [](auto& entry) {
        if (!entry.second.clip.expired()) return false;
        alDeleteBuffers(1, &entry.second.buffer);
        return true;
    });
}

// Needs room for two floats per frame: 512 frames fill 1024.
void OpenAlAudioDevice::Render(float* out, int frames) {
    if (!impl_->loopback || !out || frames <= 0) return;
    impl_->MakeCurrent();
    impl_->renderSamples(impl_->device, out, frames);
}

}  // namespace eng
