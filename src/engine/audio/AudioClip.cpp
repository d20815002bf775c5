// A sound in memory: layout checks, length and conversion to 16-bit samples.
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Clips hold interleaved float samples, given up front or produced by a stored function the first
// time they are needed. The factory functions also enter each clip in a process-wide list of weak
// pointers, which lets live clips be visited without keeping them alive. Readers go through
// samples(), which runs the pending function at most once and then settles the frame count and
// buffer size.
std::vector<std::weak_ptr<const AudioClip>>& Made() {
    static std::vector<std::weak_ptr<const AudioClip>> made;
    return made;
}
std::size_t g_pruneAt = 64;

std::shared_ptr<const AudioClip> Remember(std::shared_ptr<const AudioClip> clip) {
    auto& made = Made();
    // Expired entries are swept only at the threshold, which then moves to twice the survivors: 50
    // left gives 100, 10 left gives the minimum of 64. The sweep keeps the order, so visits still
    // run oldest first.
    if (made.size() >= g_pruneAt) {
        std::erase_if(made, [](const auto& w) { return w.expired(); });
        g_pruneAt = std::max<std::size_t>(64, made.size() * 2);
    }
    made.push_back(clip);
    return clip;
}
}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)) {
    // Returning early leaves the channel count at 0, which marks the clip invalid and keeps the
    // modulo below from dividing by zero.
    if (channels < 1 || channels > 2 || sampleRate <= 0) return;
    channels_ = channels;
    sampleRate_ = sampleRate;
    samples_ = std::move(samples);
    samples_.resize(samples_.size() - samples_.size() % channels_);
    frames_ = samples_.size() / channels_;
}

std::shared_ptr<const AudioClip> AudioClip::MakeLater(std::string name, int channels, int sampleRate,
                                                      const std::size_t* frames,
                                                      std::function<std::vector<float>()> make) {
    // Held as non-const here so the length and function can be set before the clip is shared as
    // const.
    auto clip = std::make_shared<AudioClip>(std::move(name), channels, sampleRate, std::vector<float>{});
    if (!clip->valid() || !make) return Remember(clip);
    if (frames) clip->frames_ = *frames;
    else clip->framesKnown_ = false;
    clip->make_ = std::move(make);
    return Remember(clip);
}

std::shared_ptr<const AudioClip> AudioClip::MakeLazy(std::string name, int channels, int sampleRate, std::size_t frames,
                                                     std::function<std::vector<float>()> make) {
    return MakeLater(std::move(name), channels, sampleRate, &frames, std::move(make));
}

std::shared_ptr<const AudioClip> AudioClip::MakeDeferred(std::string name, int channels, int sampleRate,
                                                         std::function<std::vector<float>()> make) {
    return MakeLater(std::move(name), channels, sampleRate, nullptr, std::move(make));
}

const std::vector<float>& AudioClip::samples() const {
    if (make_) {
        auto make = std::move(make_);
        // A moved-from function has an unspecified state, so it is cleared explicitly; made() and
        // the test above depend on it being empty.
        make_ = nullptr;
        samples_ = make();
        const auto channels = static_cast<std::size_t>(channels_);
        if (!framesKnown_) {
            // A trailing partial frame is dropped, as for a clip made whole.
            frames_ = samples_.size() / channels;
            framesKnown_ = true;
        }
        // A stereo clip declared as 100 frames whose function returns 150 values is padded to 200.
        samples_.resize(frames_ * channels, 0.0f);
    }
    return samples_;
}


std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, int channels, int sampleRate,
                                                 std::vector<float> samples) {
    return Remember(std::make_shared<const AudioClip>(std::move(name), channels, sampleRate, std::move(samples)));
}

void AudioClip::ForEachLive(const std::function<void(const AudioClip&)>& visit) {
    // The visitor must not create clips, as that would change the vector being walked.
    for (const auto& w : Made())
        if (auto clip = w.lock()) visit(*clip);
}

double AudioClip::length() const {
    return sampleRate_ > 0 ? static_cast<double>(frames()) / sampleRate_ : 0.0;
}

float AudioClip::Sample(std::size_t frame, int channel) const {
    if (channel < 0 || channel >= channels_ || frame >= frames()) return 0.0f;
    return samples()[frame * channels_ + channel];
}

std::vector<short> AudioClip::ToPcm16() const {
    // Called for its effect: the loop reads the buffer directly, which is empty until a pending
    // function has run.
    samples();
    std::vector<short> out(samples_.size());
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        // NaN would pass through the clamp, so non-finite values become silence.
        float v = std::isfinite(samples_[i]) ? std::clamp(samples_[i], -1.0f, 1.0f) : 0.0f;
        out[i] = static_cast<short>(std::lrint(v * 32767.0f));
    }
    return out;
}

}  // namespace eng
