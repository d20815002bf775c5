// Tests of the synthesis toolkit: curves, envelopes, oscillators, filters and signal steps.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/synth/Signal.h"
#include "engine/audio/synth/SignalAnalysis.h"
#include "engine/audio/synth/SynthRandom.h"

namespace eng::synth {
namespace {

using A = SignalAnalysis;

TEST(SynthCurveTest, ShapesGiveTheirValues) {
    struct Case { const char* what; Curve curve; double t; double want; };
    // Some rows worked out: the exponential middle is sqrt(100 * 400) = 200. The points are given
    // out of order, yet 1.5 must fall between (1, 10) and (2, 30), giving 20. Vibrato of depth 0.1
    // peaks a quarter cycle in, at 100 * 1.1 = 110. Outside their range, lines and points hold the
    // nearest end value.
    const Case cases[] = {
        {"constant", Curve(3.0), 10.0, 3.0},
        {"line middle", Curve::Line(100, 200, 2), 1.0, 150.0},
        {"line holds", Curve::Line(100, 200, 2), 5.0, 200.0},
        {"line before", Curve::Line(100, 200, 2), -1.0, 100.0},
        {"exp middle is the geometric mean", Curve::Exp(100, 400, 1), 0.5, 200.0},
        {"exp through zero falls back to a line", Curve::Exp(0, 10, 1), 0.5, 5.0},
        {"points between", Curve::Points({{1, 10}, {0, 0}, {2, 30}}), 1.5, 20.0},
        {"points before", Curve::Points({{1, 10}, {2, 30}}), 0.0, 10.0},
        {"points after", Curve::Points({{1, 10}, {2, 30}}), 9.0, 30.0},
        {"no points", Curve::Points({}), 1.0, 0.0},
        {"scaled", Curve::Line(1, 3, 1) * 2.0, 0.5, 4.0},
        {"offset", Curve::Line(1, 3, 1) + 1.0, 1.0, 4.0},
        {"vibrato at a quarter cycle", Curve(100).Vibrato(1.0, 0.1), 0.25, 110.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve(c.t), c.want, 1e-9) << c.what;
}

TEST(SynthCurveTest, WanderIsBoundedSmoothAndSeeded) {
    // A depth of 0.1 around 200 allows 180 to 220, the bounds checked below. Curves a and b share
    // a seed and must match exactly; c differs only in its seed.
    Curve a = Curve(200).Wander(4.0, 0.1, 11), b = Curve(200).Wander(4.0, 0.1, 11);
    Curve c = Curve(200).Wander(4.0, 0.1, 12);
    double lo = 1e9, hi = -1e9, maxStep = 0, diff = 0;
    for (int i = 0; i < 4000; ++i) {
        double t = i * 0.001;
        EXPECT_EQ(a(t), b(t));
        lo = std::min(lo, a(t));
        hi = std::max(hi, a(t));
        // The first round is skipped because its predecessor would lie before time 0. The limit of
        // 0.5 is the largest change allowed in one millisecond.
        if (i) maxStep = std::max(maxStep, std::fabs(a(t) - a(t - 0.001)));
        diff = std::max(diff, std::fabs(a(t) - c(t)));
    }
    EXPECT_GE(lo, 180.0);
    EXPECT_LE(hi, 220.0);
    EXPECT_GT(hi - lo, 10.0);    // it does wander
    EXPECT_LT(maxStep, 0.5);     // without jumps
    EXPECT_GT(diff, 1.0);        // another seed, another wobble
}

TEST(SynthEnvelopeTest, AdsrAndPercLevels) {
    // Within a length of 1.0, the attack reaches 1 at 0.1, the decay reaches 0.5 at 0.2, and the
    // release runs from 0.8 to 1.0. So 0.15 is halfway down the decay (0.75) and 0.9 halfway
    // through the release (0.25).
    const Envelope adsr = Adsr(0.1, 0.1, 0.5, 0.2);
    struct Case { double t; double want; };
    for (Case c : {Case{0.0, 0.0}, Case{0.05, 0.5}, Case{0.1, 1.0}, Case{0.15, 0.75}, Case{0.5, 0.5},
                   Case{0.9, 0.25}, Case{1.0, 0.0}, Case{-1.0, 0.0}})
        EXPECT_NEAR(adsr.At(c.t, 1.0), c.want, 1e-9) << c.t;
    // Too short for attack and release: both shrink to a third, still reaching full.
    EXPECT_NEAR(adsr.At(0.1 / 3, 0.1), 1.0, 1e-9);
    // Attack and release need 0.3 s but get 0.1, so they take a third each: 0.033 and 0.067 s. No
    // room is left for the decay, so the release falls from 1, and at 0.05 it is a quarter
    // through: 0.75.
    EXPECT_NEAR(adsr.At(0.05, 0.1), 0.75, 1e-9);

    const Envelope perc = Perc(0.01, 0.5);
    EXPECT_NEAR(perc.At(0.005, 1), 0.5, 1e-9);
    EXPECT_NEAR(perc.At(0.01, 1), 1.0, 1e-9);
    // The decay time is the time taken to fall by 60 dB, to a thousandth, counted from the end of
    // the attack: 0.01 + 0.5 = 0.51.
    EXPECT_NEAR(20 * std::log10(perc.At(0.51, 1)), -60.0, 1e-6);
    // A shaped envelope follows its curve in plain seconds; the note length of 99 does not stretch
    // it.
    EXPECT_NEAR(Envelope::Shape(Curve::Line(1, 0, 2)).At(1, 99), 0.5, 1e-9);
}

TEST(SynthOscillatorTest, EveryWaveSoundsAtItsFrequency) {
    for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::Saw, Wave::Square}) {
        for (double hz : {110.0, 440.0, 1500.0}) {
            Signal s = Tone(hz, 1.0, wave);
            EXPECT_EQ(s.size(), 44100u);
            EXPECT_NEAR(A::DominantFrequency(s), hz, 2.0) << static_cast<int>(wave) << " " << hz;
            // Peaks may pass 1 by up to a tenth, so callers that need headroom have to normalize.
            EXPECT_LE(A::Peak(s), 1.1);
        }
    }
    // A full-scale sine has an RMS of sqrt(0.5), about 0.707, and an ideal square wave has 1.
    EXPECT_NEAR(A::Rms(Tone(440, 1.0)), std::sqrt(0.5), 1e-3);
    EXPECT_NEAR(A::Rms(Tone(440, 1.0, Wave::Square)), 1.0, 0.05);
}

TEST(SynthOscillatorTest, GlideEndsWhereItsCurveEnds) {
    Signal sweep = Tone(Curve::Exp(200, 800, 1.0), 2.0);
    Signal end = sweep;
    // The glide takes the first second, 44100 samples. Cutting it off leaves only the part where
    // the curve holds 800 Hz.
    end.samples().erase(end.samples().begin(), end.samples().begin() + 44100);
    EXPECT_NEAR(A::DominantFrequency(end), 800, 2.0);
    Signal fm = Fm(300, 2.0, 0.0, 0.5);  // index 0: a plain sine
    EXPECT_NEAR(A::DominantFrequency(fm), 300, 3.0);
    Signal buzzy = Fm(300, 1.0, 3.0, 0.5);
    // The carrier at 300 Hz lies below the 450 Hz limit, so energy above it must come from the
    // modulation.
    EXPECT_GT(A::EnergyAbove(buzzy, 450), 0.3);  // side bands carry energy
}

TEST(SynthFilterTest, PassAndStopBands) {
    struct Case { const char* what; double toneHz; bool lowpass; double cutoff; double minRatio; double maxRatio; };
    const Case cases[] = {
        {"low-pass passes lows", 100, true, 1000, 0.95, 1.05},
        {"low-pass stops highs", 8000, true, 500, 0.0, 0.01},
        {"high-pass passes highs", 8000, false, 500, 0.95, 1.05},
        {"high-pass stops lows", 60, false, 2000, 0.0, 0.01},
        {"at the cutoff, -3 dB", 1000, true, 1000, 0.65, 0.76},
    };
    for (const Case& c : cases) {
        Signal dry = Tone(c.toneHz, 1.0);
        // Filters change the signal they are called on, so the dry tone is copied first to compare
        // with.
        Signal wet = dry;
        if (c.lowpass) wet.Lowpass(c.cutoff); else wet.Highpass(c.cutoff);
        // The first 0.2 s is left out so that the filter's settling does not count. At the cutoff,
        // -3 dB is a ratio of about 0.707, inside the 0.65 to 0.76 allowed.
        const double ratio = A::RmsBetween(wet, 0.2, 1.0) / A::RmsBetween(dry, 0.2, 1.0);
        EXPECT_GE(ratio, c.minRatio) << c.what;
        EXPECT_LE(ratio, c.maxRatio) << c.what;
    }
    Signal band = Noise(1.0, 5).Bandpass(2000, 8.0);
    EXPECT_NEAR(A::DominantFrequency(band, 100, 20000), 2000, 150);
    // A 6 dB boost at the tone's own frequency is a factor of 10^(6/20), about 1.995.
    Signal boosted = Tone(1000, 1.0).Peak(1000, 1.0, 6.0);
    EXPECT_NEAR(A::RmsBetween(boosted, 0.2, 1.0) / std::sqrt(0.5), 2.0, 0.05);
    // A sweeping cutoff changes the colour over time.
    Signal sweep = Noise(1.0, 9).Lowpass(Curve::Exp(200, 8000, 1.0));
    Signal first = sweep, last = sweep;
    first.Trim(0.3);
    // 30870 samples are 0.7 s, so the last 0.3 s is compared with the first 0.3 s, when the cutoff
    // was still low.
    last.samples().erase(last.samples().begin(), last.samples().begin() + 30870);
    EXPECT_LT(A::EnergyAbove(first, 2000), A::EnergyAbove(last, 2000));
}

TEST(SynthNoiseTest, SeededAndColoured) {
    EXPECT_EQ(Noise(0.1, 42).samples(), Noise(0.1, 42).samples());
    EXPECT_NE(Noise(0.1, 42).samples(), Noise(0.1, 43).samples());
    SynthRandom r(1);
    for (int i = 0; i < 1000; ++i) {
        double u = r.Uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    // The band ends at 22050 Hz, so flat noise has 20050 / 22050, about 0.91, of its energy above
    // 2 kHz. The bound of 0.85 leaves room for chance.
    const double white = A::EnergyAbove(Noise(1.0, 3, NoiseColor::White), 2000);
    const double pink = A::EnergyAbove(Noise(1.0, 3, NoiseColor::Pink), 2000);
    const double brown = A::EnergyAbove(Noise(1.0, 3, NoiseColor::Brown), 2000);
    EXPECT_GT(white, 0.85);  // flat: nine tenths of the band lies above 2 kHz
    EXPECT_LT(pink, white);
    EXPECT_LT(brown, pink);
    for (NoiseColor c : {NoiseColor::Pink, NoiseColor::Brown}) EXPECT_NEAR(A::Peak(Noise(1.0, 3, c)), 0.9, 1e-6);
    // 50 clicks a second for 2 s should give about 100, and the bounds allow 40 either way. Every
    // nonzero sample counts as a click, so clicks that spread over several samples would break
    // this count.
    Signal crackle = Crackle(2.0, 50, 8);
    int clicks = 0;
    for (float v : crackle.samples()) clicks += v != 0.0f;
    EXPECT_GT(clicks, 60);
    EXPECT_LT(clicks, 140);
}

TEST(SynthSignalTest, LevelSteps) {
    EXPECT_NEAR(A::Peak(Tone(440, 0.1).Normalize(0.5)), 0.5, 1e-6);
    // Silence has no peak to scale by; it must stay at 0 and not divide by zero.
    EXPECT_EQ(A::Peak(Silence(0.1).Normalize()), 0.0);
    // -6.0206 dB is a factor of one half.
    EXPECT_NEAR(A::Peak(Tone(440, 0.1).GainDb(-6.0206)), 0.5, 1e-3);
    Signal driven = Tone(440, 0.1).Gain(0.5).Drive(8.0);
    EXPECT_NEAR(A::Peak(driven), 0.5, 1e-3);                  // same peak
    EXPECT_GT(A::Rms(driven), A::Rms(Tone(440, 0.1).Gain(0.5)));  // fatter body
    // At 1000 samples a second each fade covers 10 of the 100 samples. Both outermost samples must
    // be exactly 0, and the middle stays untouched.
    Signal faded = Signal(std::vector<float>(100, 1.0f), 1000).FadeIn(0.01).FadeOut(0.01);
    EXPECT_EQ(faded[0], 0.0f);
    EXPECT_EQ(faded[50], 1.0f);
    EXPECT_EQ(faded[99], 0.0f);
    Signal trem = Signal(std::vector<float>(1000, 1.0f), 1000).Tremolo(2.0, 1.0);
    EXPECT_NEAR(trem[0], 1.0f, 1e-6);
    EXPECT_NEAR(trem[250], 0.0f, 1e-3);  // half a cycle of 2 Hz
}

TEST(SynthSignalTest, TimeSteps) {
    // At a rate of 10 one sample is 0.1 s, so each time below can be read as a sample count.
    Signal a(std::vector<float>{1, 1}, 10), b(std::vector<float>{2}, 10);
    // The steps work in place, so each line starts from a copy and a and b stay as they were. Here
    // b enters at sample 3 at half gain, 2 * 0.5 = 1, and the gap before it is filled with 0.
    EXPECT_EQ(Signal(a).Mix(b, 0.5, 0.3).samples(), (std::vector<float>{1, 1, 0, 1}));
    EXPECT_EQ(Signal(a).Then(b, 0.1).samples(), (std::vector<float>{1, 1, 0, 2}));
    // Three copies, each starting one sample after the last, add up where they overlap: 1, 2, 2,
    // 1.
    EXPECT_EQ(Signal(a).Repeat(3, 0.1).samples(), (std::vector<float>{1, 2, 2, 1}));
    // Each echo comes two samples later at half the level before it, 2, 1, 0.5, and the signal
    // grows to hold them.
    EXPECT_EQ(Signal(b).Echo(0.2, 0.5, 2).samples(), (std::vector<float>{2, 0, 1, 0, 0.5f}));
    EXPECT_EQ(Signal(a).Pad(0.1, 0.2).samples(), (std::vector<float>{0, 1, 1, 0, 0}));
    EXPECT_EQ(Signal(std::vector<float>{1, 2, 3}, 10).Reverse().samples(), (std::vector<float>{3, 2, 1}));
    EXPECT_EQ(Signal(std::vector<float>{1, 2, 3}, 10).Trim(0.2).samples(), (std::vector<float>{1, 2}));
    EXPECT_EQ(Signal(std::vector<float>{0, 1, 2, 3, 4}, 10).Speed(2).samples(), (std::vector<float>{0, 2, 4}));

    Signal fast = Tone(300, 1.0).Speed(2.0);
    EXPECT_NEAR(fast.duration(), 0.5, 1e-3);
    EXPECT_NEAR(A::DominantFrequency(fast), 600, 3.0);
    // Another rate is converted before mixing: the tone keeps its pitch.
    Signal low = Tone(500, 0.5, Wave::Sine, 22050);
    // Mixed in without conversion, the 11025 samples would last only 0.25 s at 44100 and sound at
    // 1000 Hz. The 0.1 s of silence also has to grow to the tone's length.
    Signal mixed = Silence(0.1).Mix(low);
    EXPECT_NEAR(mixed.duration(), 0.5, 1e-3);
    EXPECT_NEAR(A::DominantFrequency(mixed), 500, 3.0);
}

TEST(SynthSignalTest, LoopableHasNoSeam) {
    // The low-pass keeps steps between neighbouring samples small, so a jump at the seam stands
    // out.
    Signal bed = Noise(2.0, 4, NoiseColor::Brown).Lowpass(400);
    Signal loop = bed;
    // The 0.2 s used for the blend is taken off the length: 2.0 becomes 1.8. The last check
    // compares the same index in both sounds, so the middle must be neither blended nor shifted.
    loop.Loopable(0.2);
    EXPECT_NEAR(loop.duration(), 1.8, 1e-3);
    // Across the wrap the step is as small as steps inside the sound.
    const auto& v = loop.samples();
    // Despite its name this becomes the largest step between neighbours, not an average.
    double typical = 0;
    for (std::size_t i = 1; i < v.size(); ++i) typical = std::max(typical, double(std::fabs(v[i] - v[i - 1])));
    EXPECT_LE(std::fabs(v.front() - v.back()), typical);
    // The sound as it was jumps at its seam by more than any step inside it.
    EXPECT_GT(std::fabs(bed.samples().front() - bed.samples().back()), typical);
    // The middle is untouched.
    EXPECT_EQ(loop.samples()[loop.size() / 2], bed.samples()[loop.size() / 2]);
}

TEST(SynthSignalTest, ClipsForTheEngine) {
    auto mono = Tone(440, 0.25).ToClip("beep");
    EXPECT_EQ(mono->name(), "beep");
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(mono->sampleRate(), kDefaultRate);
    EXPECT_NEAR(mono->length(), 0.25, 1e-9);
    // Samples are interleaved left, right. The right side is one sample shorter and is filled up
    // with 0.
    auto stereo = StereoClip("wide", Signal(std::vector<float>{1, 2}, 10), Signal(std::vector<float>{3}, 10));
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->samples(), (std::vector<float>{1, 3, 2, 0}));
}

TEST(SynthAnalysisTest, Measures) {
    // The tone sits at 0.5 to 0.75 s at half gain, with silence on both sides. The audible length
    // runs from the start to the tone's end, so it is 0.75, not 0.25.
    Signal s = Silence(1.0).Mix(Tone(440, 0.25), 0.5, 0.5);
    EXPECT_NEAR(A::AudibleLength(s), 0.75, 0.01);
    EXPECT_NEAR(A::RmsBetween(s, 0.5, 0.75), 0.5 * std::sqrt(0.5), 1e-3);
    EXPECT_EQ(A::RmsBetween(s, 0.0, 0.5), 0.0);
    // Silence has no strongest partial and an empty signal has no samples to average; both must
    // give 0.
    EXPECT_EQ(A::DominantFrequency(Silence(0.1)), 0.0);
    EXPECT_EQ(A::Rms(Signal()), 0.0);
    EXPECT_NEAR(A::DominantFrequency(s, 20, 20000), 440, 2.0);
}

}  // namespace
}  // namespace eng::synth
