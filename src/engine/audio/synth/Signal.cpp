// The synthesiser's steps and sources, sample by sample.
#include "engine/audio/synth/Signal.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/Biquad.h"
#include "engine/audio/synth/SynthRandom.h"

namespace eng::synth {
namespace {

// Makes mono sample buffers and reshapes them. The free functions create a signal from an
// oscillator, FM, noise or crackle; the methods then change its samples in place and return the
// signal, so steps chain and their order matters. Curves and envelopes are read at sample index /
// rate, that is, in seconds from the signal's current start. ToClip and StereoClip hand the
// finished samples to AudioClip.
constexpr double kTwoPi = 6.283185307179586;
// A gliding filter recomputes its coefficients this often: fine enough to sound smooth,
// coarse enough to keep a long sweep cheap.
constexpr std::size_t kFilterUpdateSamples = 16;

std::size_t SamplesFor(double seconds, int rate) {
    // The negated test also catches NaN, which a plain seconds <= 0 would let through to the
    // rounding.
    if (!(seconds > 0) || rate <= 0) return 0;
    return static_cast<std::size_t>(std::llround(seconds * rate));
}

}  // namespace

Signal::Signal(double seconds, int sampleRate)
    : samples_(SamplesFor(seconds, sampleRate)), rate_(sampleRate > 0 ? sampleRate : kDefaultRate) {}

Signal::Signal(std::vector<float> samples, int sampleRate)
    : samples_(std::move(samples)), rate_(sampleRate > 0 ? sampleRate : kDefaultRate) {}

Signal& Signal::Gain(Curve gain) {
    for (std::size_t i = 0; i < samples_.size(); ++i)
        samples_[i] = static_cast<float>(samples_[i] * gain(static_cast<double>(i) / rate_));
    return *this;
}

// The factor converts to a constant Curve: -20 dB multiplies by 0.1, and 6 dB by about 2.
Signal& Signal::GainDb(double decibels) { return Gain(std::pow(10.0, decibels / 20.0)); }

Signal& Signal::Env(const Envelope& envelope) {
    // An ADSR release is measured back from the length at this moment. A later Pad or Trim does
    // not move it, so set the length first.
    const double length = duration();
    for (std::size_t i = 0; i < samples_.size(); ++i)
        samples_[i] = static_cast<float>(samples_[i] * envelope.At(static_cast<double>(i) / rate_, length));
    return *this;
}

Signal& Signal::Normalize(double peak) {
    float top = 0;
    for (float v : samples_) top = std::max(top, std::fabs(v));
    // Silence has no peak to scale by and stays as it is.
    if (top > 0) for (float& v : samples_) v = static_cast<float>(v * peak / top);
    return *this;
}

Signal& Signal::FadeIn(double seconds) {
    std::size_t n = std::min(SamplesFor(seconds, rate_), samples_.size());
    // Over 4 samples the factors are 0, 0.25, 0.5 and 0.75; the next sample is already at full
    // level.
    for (std::size_t i = 0; i < n; ++i) samples_[i] *= static_cast<float>(i) / n;
    return *this;
}

Signal& Signal::FadeOut(double seconds) {
    std::size_t n = std::min(SamplesFor(seconds, rate_), samples_.size());
    std::size_t start = samples_.size() - n;
    // Mirrors FadeIn: over 4 samples the factors are 0.75, 0.5, 0.25 and 0, so the signal ends on
    // exact silence.
    for (std::size_t i = 0; i < n; ++i) samples_[start + i] *= static_cast<float>(n - 1 - i) / n;
    return *this;
}

// Bends the wave with tanh and then restores the old peak, so quiet parts gain level against loud
// ones. With a peak of 0.5 and a drive of 4, a sample of 0.5 stays at 0.5 while 0.25 rises to
// about 0.39.
Signal& Signal::Drive(double drive) {
    if (drive <= 0) return *this;
    float before = 0, after = 0;
    for (float v : samples_) before = std::max(before, std::fabs(v));
    for (float& v : samples_) {
        v = static_cast<float>(std::tanh(v * drive));
        after = std::max(after, std::fabs(v));
    }
    if (after > 0) for (float& v : samples_) v *= before / after;
    return *this;
}

Signal& Signal::Tremolo(Curve rateHz, double depth) {
    double phase = 0;
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        // The gain starts at 1 and dips to 1 - depth at half a cycle: a depth of 0.4 swings
        // between 1 and 0.6.
        samples_[i] = static_cast<float>(samples_[i] * (1.0 - depth * 0.5 * (1.0 - std::cos(kTwoPi * phase))));
        // The phase is summed step by step, so a changing rate bends the wobble without making it
        // jump.
        phase += rateHz(static_cast<double>(i) / rate_) / rate_;
    }
    return *this;
}

// Runs the samples through a fresh section with an empty history. The setter turns a frequency
// into coefficients: once for a constant curve, otherwise every 16 samples, about 0.36 ms at 44100
// Hz.
template <class Fn>
Signal& Signal::Filter(Curve frequency, Fn setter) {
    Biquad filter;
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        // The test for i == 0 makes sure the coefficients are set before the first Process call.
        if (i == 0 || (!frequency.isConstant() && i % kFilterUpdateSamples == 0))
            setter(filter, frequency(static_cast<double>(i) / rate_));
        samples_[i] = static_cast<float>(filter.Process(samples_[i]));
    }
    return *this;
}

Signal& Signal::Lowpass(Curve cutoff, double q) {
    return Filter(cutoff, [&](Biquad& f, double hz) { f.Set(Biquad::Type::Lowpass, hz, q, rate_); });
}

Signal& Signal::Highpass(Curve cutoff, double q) {
    return Filter(cutoff, [&](Biquad& f, double hz) { f.Set(Biquad::Type::Highpass, hz, q, rate_); });
}

Signal& Signal::Bandpass(Curve centre, double q) {
    return Filter(centre, [&](Biquad& f, double hz) { f.Set(Biquad::Type::Bandpass, hz, q, rate_); });
}

Signal& Signal::Peak(double frequency, double q, double gainDb) {
    return Filter(frequency, [&](Biquad& f, double hz) { f.Set(Biquad::Type::Peak, hz, q, rate_, gainDb); });
}

// The bands work side by side: each one filters the unchanged input, and their outputs add up on
// top of the dry share.
Signal& Signal::Formants(const std::vector<Formant>& formants, double dry) {
    std::vector<float> out(samples_.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(samples_[i] * dry);
    for (const Formant& f : formants) {
        // Bandpass works in place, so each band needs its own copy; otherwise the second formant
        // would filter the output of the first.
        Signal band = *this;
        band.Bandpass(f.frequency, f.q);
        for (std::size_t i = 0; i < out.size(); ++i) out[i] += static_cast<float>(band.samples_[i] * f.gain);
    }
    samples_ = std::move(out);
    return *this;
}

Signal& Signal::Mix(const Signal& other, double level, double at) {
    if (other.rate_ != rate_) {
        Signal converted = other;
        // Speed changes the sample count but not rate_. A 22050 Hz signal mixed into a 44100 Hz
        // one is read at factor 0.5, giving about twice the samples. The new rate_ set next lets
        // the second call go straight to the mixing.
        converted.Speed(static_cast<double>(other.rate_) / rate_);
        converted.rate_ = rate_;
        return Mix(converted, level, at);
    }
    const std::size_t start = SamplesFor(std::max(at, 0.0), rate_);
    // The signal grows with silence to fit the other one and never shrinks. Overlapping samples
    // are added without a limit, so the sum can go beyond [-1, 1].
    if (samples_.size() < start + other.size()) samples_.resize(start + other.size(), 0.0f);
    for (std::size_t i = 0; i < other.size(); ++i)
        samples_[start + i] += static_cast<float>(other.samples_[i] * level);
    return *this;
}

Signal& Signal::Then(const Signal& other, double gap) {
    // The start lies at the current end or later, so the two never overlap; a negative gap counts
    // as 0.
    return Mix(other, 1.0, duration() + std::max(gap, 0.0));
}

Signal& Signal::Repeat(int count, double interval) {
    if (count <= 1) return *this;
    // Mix changes samples_ in place, so the copy keeps each repeat a single original instead of
    // everything built so far. An interval shorter than the signal makes the repeats overlap.
    const Signal one = *this;
    for (int i = 1; i < count; ++i) Mix(one, 1.0, i * interval);
    return *this;
}

Signal& Signal::Echo(double delay, double feedback, int count) {
    if (count <= 0 || delay <= 0) return *this;
    const Signal dry = *this;
    double level = 1.0;
    for (int i = 1; i <= count; ++i) {
        // A feedback of 0.5 with a count of 3 gives echoes at 0.5, 0.25 and 0.125 of the dry
        // signal.
        level *= feedback;
        Mix(dry, level, i * delay);
    }
    return *this;
}

Signal& Signal::Pad(double before, double after) {
    std::vector<float> out(SamplesFor(before, rate_), 0.0f);
    out.insert(out.end(), samples_.begin(), samples_.end());
    out.resize(out.size() + SamplesFor(after, rate_), 0.0f);
    samples_ = std::move(out);
    return *this;
}

Signal& Signal::Trim(double seconds) {
    // The smaller size wins, so a time longer than the signal adds no silence.
    samples_.resize(std::min(samples_.size(), SamplesFor(seconds, rate_)));
    return *this;
}

Signal& Signal::Reverse() {
    std::reverse(samples_.begin(), samples_.end());
    return *this;
}

// Resamples by linear interpolation under an unchanged rate, so pitch and tempo move together. 5
// samples at factor 2 give 4 / 2 + 1 = 3, read at 0, 2 and 4; at factor 0.5 they give 9.
Signal& Signal::Speed(double factor) {
    if (!(factor > 0) || samples_.empty()) return *this;
    const std::size_t n = static_cast<std::size_t>(std::floor((samples_.size() - 1) / factor)) + 1;
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        double x = i * factor;
        std::size_t k = static_cast<std::size_t>(x);
        double u = x - static_cast<double>(k);
        float a = samples_[std::min(k, samples_.size() - 1)];
        // On the last sample there is no right neighbour, so it is blended with itself.
        float b = samples_[std::min(k + 1, samples_.size() - 1)];
        out[i] = static_cast<float>(a + (b - a) * u);
    }
    samples_ = std::move(out);
    return *this;
}

Signal& Signal::Loopable(double seconds) {
    // At most half the signal is blended, so the head and the tail taken from it never overlap.
    std::size_t n = std::min(SamplesFor(seconds, rate_), samples_.size() / 2);
    if (n == 0) return *this;
    const std::size_t keep = samples_.size() - n;
    // Equal-power blend: the tail fades out over the start as the start fades in.
    for (std::size_t i = 0; i < n; ++i) {
        double u = (i + 0.5) / n;
        double in = std::sin(u * kTwoPi / 4), out = std::cos(u * kTwoPi / 4);
        samples_[i] = static_cast<float>(samples_[i] * in + samples_[keep + i] * out);
    }
    // The tail now lives in the head. With 1000 samples and n = 100, the loop ends on old sample
    // 899 and restarts on nearly the old sample 900, so the seam is continuous.
    samples_.resize(keep);
    return *this;
}

std::shared_ptr<const AudioClip> Signal::ToClip(std::string name) const {
    return AudioClip::Make(std::move(name), 1, rate_, samples_);
}

Signal Silence(double seconds, int sampleRate) { return Signal(seconds, sampleRate); }

Signal Tone(Curve frequency, double seconds, Wave wave, int sampleRate) {
    Signal s(seconds, sampleRate);
    // Uses the signal's own rate, because the constructor replaces a rate of 0 or less with the
    // default.
    Oscillator osc(wave, s.sampleRate());
    auto& v = s.samples();
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<float>(osc.Next(frequency(static_cast<double>(i) / s.sampleRate())));
    return s;
}

Signal Fm(Curve carrier, double ratio, Curve index, double seconds, int sampleRate) {
    Signal s(seconds, sampleRate);
    const double rate = s.sampleRate();
    double pc = 0, pm = 0;
    auto& v = s.samples();
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double fc = carrier(t);
        // The modulator shifts the carrier's phase by up to index radians. A 200 Hz carrier with a
        // ratio of 2 is modulated at 400 Hz.
        v[i] = static_cast<float>(std::sin(kTwoPi * pc + index(t) * std::sin(kTwoPi * pm)));
        pc += fc / rate;
        pm += fc * ratio / rate;
        // Whole cycles do not change the sine, and dropping them keeps the phases small and
        // precise in long sounds.
        pc -= std::floor(pc);
        pm -= std::floor(pm);
    }
    return s;
}

Signal Noise(double seconds, std::uint64_t seed, NoiseColor color, int sampleRate) {
    Signal s(seconds, sampleRate);
    SynthRandom rng(seed);
    auto& v = s.samples();
    // Pink by Paul Kellet's economy filter; brown as leaky integrated white noise.
    double b0 = 0, b1 = 0, b2 = 0, brown = 0;
    for (float& out : v) {
        const double white = rng.Bipolar();
        switch (color) {
            case NoiseColor::White: out = static_cast<float>(white); break;
            case NoiseColor::Pink:
                b0 = 0.99765 * b0 + white * 0.0990460;
                b1 = 0.96300 * b1 + white * 0.2965164;
                b2 = 0.57000 * b2 + white * 1.0526913;
                out = static_cast<float>((b0 + b1 + b2 + white * 0.1848) * 0.25);
                break;
            case NoiseColor::Brown:
                // The factor 0.997 lets old values leak away, so the running sum cannot drift off
                // without bound.
                brown = 0.997 * brown + white * 0.06;
                out = static_cast<float>(brown);
                break;
        }
    }
    // Scales by the peak of the whole signal, so the same seed at another length can come out at
    // another level.
    if (color != NoiseColor::White) s.Normalize(0.9);
    return s;
}

Signal Crackle(double seconds, double perSecond, std::uint64_t seed, int sampleRate) {
    Signal s(seconds, sampleRate);
    SynthRandom rng(seed);
    auto& v = s.samples();
    // The chance per sample: 20 clicks a second at 44100 Hz give about 0.00045. The count is
    // therefore an average, and samples without a click stay 0.
    const double chance = std::clamp(perSecond / s.sampleRate(), 0.0, 1.0);
    for (float& out : v)
        if (rng.Uniform() < chance) out = static_cast<float>(rng.Bipolar());
    return s;
}

std::shared_ptr<const AudioClip> StereoClip(std::string name, const Signal& left, const Signal& right) {
    Signal r = right;
    if (r.sampleRate() != left.sampleRate()) {
        // The left signal's rate decides. The right one is resampled in a copy, so the caller's
        // signal is untouched.
        r.Speed(static_cast<double>(r.sampleRate()) / left.sampleRate());
    }
    const std::size_t n = std::max(left.size(), r.size());
    std::vector<float> interleaved(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        // Samples alternate left and right, so frame i takes places 2 * i and 2 * i + 1.
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = r[i];
    }
    return AudioClip::Make(std::move(name), 2, left.sampleRate(), std::move(interleaved));
}

}  // namespace eng::synth
