// Recipes of the menu music, the click and the level ambience.
#include "scene/FlowSounds.h"

#include <cmath>
#include <map>

#include "engine/audio/synth/Signal.h"
#include "engine/audio/synth/SynthRandom.h"
#include "scene/MadeAhead.h"

namespace scene {
namespace {

using namespace eng::synth;

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Adds the part of `s` past `length` seconds onto its start and cuts it there, so an
// echo tail rings on into the next pass of the loop.
void FoldTail(Signal& s, double length) {
    auto& v = s.samples();
    size_t n = static_cast<size_t>(length * s.sampleRate());
    for (size_t i = n; i < v.size(); ++i) v[(i - n) % n] += v[i];
    if (v.size() > n) v.resize(n);
}

// Seconds per bar; 8 bars. 60 beats a minute at 2 beats a bar: unhurried.
constexpr double kBar = 2.0;
constexpr int kBars = 8;
constexpr double kMusicLength = kBar * kBars;

Signal MenuMusic() {
    constexpr double kLength = kMusicLength;
    // Chords as semitones from A4: Am, F, G, Em, Am, Dm, F, E.
    const int chords[kBars][3] = {{-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}, {-17, -14, -10},
                                  {-12, -9, -5}, {-19, -16, -12}, {-16, -12, -9}, {-17, -13, -10}};
    // The chords share most of their notes, and a voice sounds the same on every bar it
    // plays: each one is made once, on first use, and mixed wherever it falls.
    std::map<int, Signal> pads, basses, plucks;
    auto voice = [](std::map<int, Signal>& made, int note, auto make) -> const Signal& {
        auto it = made.find(note);
        if (it == made.end()) it = made.emplace(note, make(note)).first;
        return it->second;
    };
    auto pad = [](int note) {
        return Tone(Curve(Note(note)).Vibrato(4.5, 0.003), kBar + 0.3, Wave::Saw)
            .Lowpass(Curve::Line(500, 1100, kBar))
            .Env(Adsr(0.5, 0.4, 0.7, 0.6));
    };
    auto bass = [](int note) { return Tone(Note(note), kBar, Wave::Sine).Env(Adsr(0.02, 0.6, 0.5, 0.4)); };
    auto pluck = [](int note) {
        return Tone(Note(note), 0.45, Wave::Triangle).Env(Perc(0.004, 0.42)).Lowpass(2400);
    };
    Signal music(kLength);
    for (int bar = 0; bar < kBars; ++bar) {
        double at = bar * kBar;
        for (int k = 0; k < 3; ++k) music.Mix(voice(pads, chords[bar][k], pad), 0.12, at);
        music.Mix(voice(basses, chords[bar][0] - 12, bass), 0.35, at);
        // A plucked arpeggio: up the chord and an octave, four notes a beat pair.
        const int steps[4] = {0, 1, 2, 1};
        for (int i = 0; i < 4; ++i) {
            int tone = chords[bar][steps[i]] + (i == 2 ? 24 : 12);
            music.Mix(voice(plucks, tone, pluck), 0.22, at + i * kBar / 4);
        }
    }
    music.Echo(0.375, 0.3, 3);
    FoldTail(music, kLength);
    music.Normalize(0.55);
    return music;
}

constexpr double kAmbienceLength = 12.0;
constexpr double kAmbienceBlend = 1.0;  // seconds blended across the loop point

Signal LevelAmbience() {
    constexpr double kLength = kAmbienceLength;
    constexpr double kBlend = kAmbienceBlend;
    Signal bed = Noise(kLength + kBlend, 23, NoiseColor::Brown).Lowpass(260).Gain(Curve(0.8).Wander(0.2, 0.3, 5));
    Signal drone = Tone(Curve(55.0).Wander(0.1, 0.01, 9), kLength + kBlend, Wave::Triangle).Lowpass(200);
    bed.Mix(drone, 0.25);
    // Drips: a falling blip now and then, with a short echo off the stone.
    SynthRandom rng(41);
    for (double t = 0.8; t < kLength - 0.5; t += 1.6 + rng.Range(0.0, 2.2)) {
        double f = 900 + rng.Range(0.0, 700.0);
        Signal drip = Tone(Curve::Exp(f, f * 0.55, 0.06), 0.08).Env(Perc(0.001, 0.07));
        drip.Echo(0.11, 0.35, 2);
        bed.Mix(drip, 0.12, t);
    }
    bed.Loopable(kBlend);
    bed.Normalize(0.45);
    return bed;
}

// Frames of a clip of this many seconds, as a signal of that length holds.
std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::llround(seconds * eng::synth::kDefaultRate)); }

}  // namespace

std::shared_ptr<const eng::AudioClip> ClickClip() {
    Signal tick = Noise(0.035, 11).Highpass(2200).Env(Perc(0.0005, 0.03));
    Signal body = Tone(Curve::Exp(1500, 700, 0.03), 0.035).Env(Perc(0.001, 0.03));
    return tick.Mix(body, 0.6).Normalize(0.7).ToClip("click");
}

namespace {
std::vector<float> MenuMusicSamples() { return MenuMusic().samples(); }
std::vector<float> LevelAmbienceSamples() { return LevelAmbience().samples(); }
}  // namespace

// The two long loops are made when first played (a headless run never makes them), or
// taken from the workers when MakeLongLoopsAhead started them.
std::shared_ptr<const eng::AudioClip> MenuMusicClip() {
    return eng::AudioClip::MakeLazy("menuMusic", 1, eng::synth::kDefaultRate, Frames(kMusicLength),
                                    [] { return MadeAhead<&MenuMusicSamples>().Take(); });
}

std::shared_ptr<const eng::AudioClip> LevelAmbienceClip() {
    // The loop blend takes its length off the end.
    return eng::AudioClip::MakeLazy("levelAmbience", 1, eng::synth::kDefaultRate,
                                    Frames(kAmbienceLength + kAmbienceBlend) - Frames(kAmbienceBlend),
                                    [] { return MadeAhead<&LevelAmbienceSamples>().Take(); });
}

void MakeLongLoopsAhead() {
    MadeAhead<&MenuMusicSamples>().Start();
    MadeAhead<&LevelAmbienceSamples>().Start();
}

}  // namespace scene
