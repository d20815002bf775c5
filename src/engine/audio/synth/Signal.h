// The synthesiser's building block: a mono sound in memory, shaped by chained steps.
//
// A recipe reads left to right, each step changing the signal in place:
//   using namespace eng::synth;
//   auto click = Noise(0.04, 7).Highpass(2500).Env(Perc(0.0005, 0.03)).Normalize(0.8)
//                    .ToClip("click");
//   Signal thump = Tone(Curve::Exp(120, 50, 0.08), 0.12).Env(Perc(0.002, 0.1));
//   Signal step = Noise(0.15, 3, NoiseColor::Brown).Lowpass(900).Env(Perc(0.003, 0.12))
//                     .Mix(thump, 0.6);
// Everything is deterministic: the same recipe and seeds give the same samples.
// Steps return the signal by reference; `Signal s = Tone(...).Env(...)` copies the
// finished temporary, which is cheap at these sizes. Times are seconds, frequencies Hz.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/synth/Curve.h"
#include "engine/audio/synth/Envelope.h"
#include "engine/audio/synth/Oscillator.h"

namespace eng::synth {

// The rate every recipe uses unless it asks otherwise: what OpenAL Soft mixes at by
// default, so clips play without resampling.
constexpr int kDefaultRate = 44100;  // Hz

enum class NoiseColor {
    White,  // flat: hiss, clicks, sparks
    Pink,   // 3 dB per octave down: rain, ambience beds
    Brown,  // 6 dB per octave down: rumble, shuffles, steps on grit
};

// One formant of a voice: a resonance at `frequency` Hz with width `q` and a level.
// A gliding frequency turns one vowel into another ("oo" to "ah").
struct Formant {
    Curve frequency;
    double q;
    double gain = 1.0;
};

class Signal {
public:
    Signal() = default;
    // Silence of that length.
    explicit Signal(double seconds, int sampleRate = kDefaultRate);
    Signal(std::vector<float> samples, int sampleRate);

    int sampleRate() const { return rate_; }
    std::size_t size() const { return samples_.size(); }
    double duration() const { return rate_ > 0 ? static_cast<double>(samples_.size()) / rate_ : 0; }
    bool empty() const { return samples_.empty(); }
    const std::vector<float>& samples() const { return samples_; }
    std::vector<float>& samples() { return samples_; }
    float operator[](std::size_t i) const { return i < samples_.size() ? samples_[i] : 0.0f; }

    // Level.
    Signal& Gain(Curve gain);
    Signal& GainDb(double decibels);
    Signal& Env(const Envelope& envelope);
    // Scales so that the loudest sample is `peak` (silence stays silent).
    Signal& Normalize(double peak = 0.9);
    Signal& FadeIn(double seconds);
    Signal& FadeOut(double seconds);
    // Soft saturation with tanh; `drive` 1 is gentle, 10 is a snarl. Keeps the peak.
    Signal& Drive(double drive);
    // Gain wobble: 1 - depth/2 × (1 - cos) at `rateHz`.
    Signal& Tremolo(Curve rateHz, double depth);

    // Colour. Cutoffs may glide (a Curve); q 0.707 is the flat, no-bump response.
    Signal& Lowpass(Curve cutoff, double q = 0.707);
    Signal& Highpass(Curve cutoff, double q = 0.707);
    Signal& Bandpass(Curve centre, double q = 1.0);
    // Boost (positive) or cut (negative) around `frequency`.
    Signal& Peak(double frequency, double q, double gainDb);
    // A voice: the sum of band-passes through the formants, mixed with `dry` of the input.
    Signal& Formants(const std::vector<Formant>& formants, double dry = 0.0);

    // Time.
    // Adds `other` × `level` starting at `at` seconds; grows the signal when needed.
    // A different sample rate is converted first.
    Signal& Mix(const Signal& other, double level = 1.0, double at = 0.0);
    // Appends `other` after a gap of silence.
    Signal& Then(const Signal& other, double gap = 0.0);
    // `count` copies of the current sound, one every `interval` seconds (overlaps add).
    Signal& Repeat(int count, double interval);
    // Echoes `delay` apart, each `feedback` times the last, `count` of them.
    Signal& Echo(double delay, double feedback, int count);
    Signal& Pad(double before, double after = 0.0);
    Signal& Trim(double seconds);
    Signal& Reverse();
    // Plays faster (factor > 1: higher and shorter) by linear interpolation.
    Signal& Speed(double factor);
    // Blends the last `seconds` into the start so the signal loops without a click;
    // the signal gets shorter by that much.
    Signal& Loopable(double seconds);

    // A mono clip for the audio engine.
    std::shared_ptr<const AudioClip> ToClip(std::string name) const;

private:
    template <class Fn>
    Signal& Filter(Curve frequency, Fn setter);

    std::vector<float> samples_;
    int rate_ = kDefaultRate;
};

// Sources.
Signal Silence(double seconds, int sampleRate = kDefaultRate);
Signal Tone(Curve frequency, double seconds, Wave wave = Wave::Sine, int sampleRate = kDefaultRate);
// Frequency modulation: a sine carrier whose phase a sine at carrier × `ratio` pushes
// by `index` radians. Index 1-3 gives bells and buzz, 5+ a rasp.
Signal Fm(Curve carrier, double ratio, Curve index, double seconds, int sampleRate = kDefaultRate);
Signal Noise(double seconds, std::uint64_t seed, NoiseColor color = NoiseColor::White,
             int sampleRate = kDefaultRate);
// About `perSecond` short random clicks a second, at random times: grit, crackle,
// dripping. Same seed, same crackle.
Signal Crackle(double seconds, double perSecond, std::uint64_t seed, int sampleRate = kDefaultRate);
// A stereo clip from two signals (the shorter padded with silence).
std::shared_ptr<const AudioClip> StereoClip(std::string name, const Signal& left, const Signal& right);

}  // namespace eng::synth
