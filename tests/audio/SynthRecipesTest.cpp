// Example sound recipes made with the synthesis toolkit, and checks that they sound
// like what they are meant to be (length, loudness, where the energy lies).
//
// Set TW_SYNTH_DUMP_DIR to a folder to get each example as a WAV file to listen to.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/audio/WavFile.h"
#include "engine/audio/synth/Signal.h"
#include "engine/audio/synth/SignalAnalysis.h"

namespace eng::synth {
namespace {

using A = SignalAnalysis;

// A dry mechanical click: a bright snap of noise over a falling metallic ping.
Signal Click(std::uint64_t seed) {
    Signal snap = Noise(0.03, seed).Highpass(1800).Env(Perc(0.0003, 0.012));
    Signal ping = Tone(Curve::Exp(2400, 1400, 0.01), 0.03, Wave::Triangle).Env(Perc(0.0002, 0.02));
    return snap.Mix(ping, 0.5).Normalize(0.8);
}

// A boot on a gritty stone floor: a low heel thump, the crunch of grit, a soft scuff.
Signal Footstep(std::uint64_t seed) {
    Signal heel = Tone(Curve::Exp(110, 55, 0.06), 0.18).Env(Perc(0.002, 0.09));
    Signal grit = Noise(0.18, seed, NoiseColor::Brown).Lowpass(1200).Env(Perc(0.004, 0.14));
    Signal scuff = Noise(0.18, seed + 1).Bandpass(2500, 1.5).Env(Perc(0.01, 0.06));
    return heel.Gain(0.7).Mix(grit).Mix(scuff, 0.15).Lowpass(3000).Normalize(0.7);
}

// A zombie's idle moan: an unsteady low voice that opens from "oo" to "ah" and sinks.
Signal Moan(std::uint64_t seed) {
    const double length = 1.6;
    Curve pitch = Curve::Points({{0, 95}, {0.5, 118}, {length, 82}})
                      .Wander(3.0, 0.04, seed)
                      .Vibrato(5.5, 0.015);
    Signal voice = Tone(pitch, length, Wave::Saw).Mix(Noise(length, seed, NoiseColor::Pink), 0.08);
    voice.Formants({{Curve::Points({{0, 300}, {0.6, 700}, {length, 450}}), 6.0, 1.0},
                    {Curve::Points({{0, 870}, {0.6, 1100}, {length, 850}}), 8.0, 0.6},
                    {2400, 10.0, 0.2}});
    return voice.Env(Adsr(0.25, 0.3, 0.7, 0.6)).Drive(2.0).Lowpass(2500).Normalize(0.8);
}

// A growl: a rasping FM buzz with a hoarse breath, rattled by a fast tremolo and
// pushed into saturation.
Signal Growl(std::uint64_t seed) {
    const double length = 0.8;
    Curve pitch = Curve::Exp(90, 65, length).Wander(8.0, 0.06, seed);
    Signal breath = Noise(length, seed + 1).Bandpass(1800, 2.0);
    Signal rasp = Fm(pitch, 1.0, Curve::Line(6.0, 3.0, length), length)
                      .Mix(Noise(length, seed, NoiseColor::Brown), 0.3);
    rasp.Formants({{650, 4.0, 1.0}, {1100, 6.0, 0.5}}, 0.3).Mix(breath, 0.3);
    return rasp.Tremolo(28.0, 0.5).Drive(6.0).Env(Adsr(0.04, 0.2, 0.6, 0.3)).Lowpass(3000).Normalize(0.9);
}

struct Recipe {
    const char* name;
    std::function<Signal(std::uint64_t)> make;
    double minSeconds, maxSeconds;       // how long it lasts
    double minDominantHz, maxDominantHz;  // where its strongest partial sits
    double minAbove1k, maxAbove1k;        // share of energy above 1 kHz: bright or dark
};

const Recipe kRecipes[] = {
    {"click", Click, 0.02, 0.05, 1000, 6000, 0.7, 1.0},
    {"footstep", Footstep, 0.15, 0.3, 20, 300, 0.0, 0.3},
    {"moan", Moan, 1.0, 2.5, 70, 800, 0.02, 0.5},
    {"growl", Growl, 0.5, 1.2, 50, 1200, 0.02, 0.6},
};

TEST(SynthRecipesTest, ExamplesSoundLikeWhatTheyAre) {
    const char* dumpDir = std::getenv("TW_SYNTH_DUMP_DIR");
    for (const Recipe& r : kRecipes) {
        Signal s = r.make(7);
        SCOPED_TRACE(r.name);
        EXPECT_GE(s.duration(), r.minSeconds);
        EXPECT_LE(s.duration(), r.maxSeconds);
        EXPECT_LE(A::Peak(s), 0.9 + 1e-6);  // headroom: no clipping in the mix
        EXPECT_GT(A::Rms(s), 0.02);          // and not a whisper
        const double dominant = A::DominantFrequency(s);
        EXPECT_GE(dominant, r.minDominantHz);
        EXPECT_LE(dominant, r.maxDominantHz);
        const double bright = A::EnergyAbove(s, 1000);
        EXPECT_GE(bright, r.minAbove1k);
        EXPECT_LE(bright, r.maxAbove1k);
        // It ends quietly, so a clip never stops with a pop.
        EXPECT_LT(std::fabs(s.samples().back()), 0.01);
        EXPECT_EQ(s.samples(), r.make(7).samples());  // the same every run
        EXPECT_NE(s.samples(), r.make(8).samples());  // and the seed varies it
        if (dumpDir) WavFile::Save(*s.ToClip(r.name), std::string(dumpDir) + "/" + r.name + ".wav");
    }
}

TEST(SynthRecipesTest, HitsDecayAndVoicesSwell) {
    // A click is over almost at once; a step thumps and fades.
    EXPECT_LT(A::AudibleLength(Click(1), 0.01), 0.035);
    Signal step = Footstep(1);
    EXPECT_GT(A::RmsBetween(step, 0.0, 0.05), 5 * A::RmsBetween(step, 0.13, 0.18));
    // A moan rises and falls: its middle is louder than its first and last tenth.
    Signal moan = Moan(1);
    const double middle = A::RmsBetween(moan, 0.6, 0.9);
    EXPECT_GT(middle, 2 * A::RmsBetween(moan, 0.0, 0.1));
    EXPECT_GT(middle, 2 * A::RmsBetween(moan, 1.45, 1.6));
    // Its vowel opens: the first part is darker than the middle.
    Signal start = moan, centre = moan;
    start.Trim(0.3);
    centre.samples().erase(centre.samples().begin(), centre.samples().begin() + 22050);
    centre.Trim(0.4);
    EXPECT_LT(A::EnergyAbove(start, 500), A::EnergyAbove(centre, 500));
}

}  // namespace
}  // namespace eng::synth
