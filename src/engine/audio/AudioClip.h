// A sound in memory: 32-bit float PCM, mono or stereo, at one sample rate.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Samples are interleaved (left, right, left, ...) for stereo and lie in [-1, 1].
// Clips are shared as std::shared_ptr<const AudioClip>: a source and the device keep
// the clip alive while it plays, so a clip is never changed once handed out.
class AudioClip {
public:
    AudioClip() = default;
    // `samples` holds frames × channels values. A trailing partial frame is dropped;
    // channels outside 1..2 or a rate of 0 give an empty clip (see valid()).
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

    static std::shared_ptr<const AudioClip> Make(std::string name, int channels, int sampleRate,
                                                 std::vector<float> samples);
    // A clip whose samples are made by `make` when first asked for: a long recipe costs
    // nothing until the sound is played on a real device (or its samples read). The
    // length is known at once; what `make` returns is cut or padded with silence to
    // `frames`, so the clip never changes length when it is made.
    static std::shared_ptr<const AudioClip> MakeLazy(std::string name, int channels, int sampleRate,
                                                     std::size_t frames, std::function<std::vector<float>()> make);
    // The same where the length is not known ahead: the first question about the frames,
    // the length or the samples makes them. For sounds that may never be played, as in a
    // run with no audio device, where nothing asks until a sound starts.
    static std::shared_ptr<const AudioClip> MakeDeferred(std::string name, int channels, int sampleRate,
                                                         std::function<std::vector<float>()> make);

    // Calls `visit` with every clip made by Make or MakeLazy that is still alive, oldest
    // first: for checks that the sounds are what they were.
    static void ForEachLive(const std::function<void(const AudioClip&)>& visit);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Number of sample frames (one value per channel each).
    std::size_t frames() const {
        if (!framesKnown_) samples();
        return frames_;
    }
    // Length in seconds at normal pitch.
    double length() const;
    const std::vector<float>& samples() const;
    // False while a lazy clip's samples have not been made yet.
    bool made() const { return !make_; }
    // Sample of `channel` in frame `frame`; 0 outside the clip.
    float Sample(std::size_t frame, int channel = 0) const;
    // True for a clip with a supported layout (it may still hold no frames).
    bool valid() const { return channels_ >= 1 && channels_ <= 2 && sampleRate_ > 0; }

    // 16-bit signed samples, interleaved, clipped to the range: what most devices take.
    std::vector<short> ToPcm16() const;

private:
    // A clip made by `make` on first use, `frames` long when given (else as made).
    static std::shared_ptr<const AudioClip> MakeLater(std::string name, int channels, int sampleRate,
                                                      const std::size_t* frames,
                                                      std::function<std::vector<float>()> make);

    std::string name_;
    int channels_ = 0;
    int sampleRate_ = 0;
    // Made on first use; a clip is shared as const, so these are mutable.
    mutable std::size_t frames_ = 0;
    mutable bool framesKnown_ = true;
    mutable std::vector<float> samples_;
    mutable std::function<std::vector<float>()> make_;
};

}  // namespace eng
