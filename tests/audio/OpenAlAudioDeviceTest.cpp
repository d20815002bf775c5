// Tests of the OpenAL Soft back end on a loopback device (mixes into memory, so no sound
// card is needed and the output is the same every run): EFX reverb tails per preset,
// master volume, one-shots, and the fall-back to the null back end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/synth/Signal.h"
#include "engine/core/Log.h"
#include "engine/sdl/OpenAlAudioDevice.h"

namespace eng {
namespace {

// The device is opened at this rate, and Render and Energy use it to turn seconds into frames, so
// all three must agree.
constexpr int kRate = 44100;

// The clip is 30 ms long and its noise seed is fixed. Tests measure the click up to 0.03 s and the
// tail from 0.06 s, so a longer click would count as tail.
std::shared_ptr<const AudioClip> ClickClip() {
    using namespace synth;
    return Noise(0.03, 7).Highpass(1800).Env(Perc(0.0003, 0.012)).Normalize(0.8).ToClip("click");
}

// The lengths used with looping hold whole cycles (0.5 s of 440 Hz is 220), so the tone wraps
// without a jump.
std::shared_ptr<const AudioClip> ToneClip(double seconds) { return synth::Tone(440, seconds).Gain(0.5).ToClip("tone"); }

class OpenAlLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        device_ = OpenAlAudioDevice::OpenLoopback(kRate, &error);
        // A skip in SetUp also skips the test body, so the tests may use device_ without a null
        // check.
        if (!device_) GTEST_SKIP() << "no OpenAL loopback device: " << error;
    }
    // Renders `seconds` and appends them to `out` (interleaved stereo).
    void Render(double seconds, std::vector<float>& out) {
        const int frames = static_cast<int>(seconds * kRate);
        std::size_t start = out.size();
        // Two floats per frame. The write pointer is taken after the resize, because growing the
        // vector may move its data.
        out.resize(start + 2 * static_cast<std::size_t>(frames));
        device_->Render(out.data() + start, frames);
    }
    // Sum of squares over both channels from `from` up to `to`. Doubling after the cast keeps both
    // indices on a frame's left sample. The end is clamped to the buffer, and a start beyond it
    // gives 0.
    static double Energy(const std::vector<float>& s, double from, double to) {
        std::size_t a = static_cast<std::size_t>(from * kRate) * 2, b = std::min(s.size(), static_cast<std::size_t>(to * kRate) * 2);
        double e = 0;
        for (std::size_t i = a; i < b; ++i) e += double(s[i]) * s[i];
        return e;
    }
    std::unique_ptr<OpenAlAudioDevice> device_;
};

TEST_F(OpenAlLoopbackTest, EveryPresetLeavesATailTheDryClickHasNot) {
    ASSERT_TRUE(device_->hasReverb());
    // minTailShare is the least tail energy allowed, as a share of the click's. The bounds sit 5,
    // 100 and 5 times below the measured values; the dry row's is not used.
    struct Case { const char* what; std::optional<ReverbPreset> preset; double minTailShare; };
    // The dry row must stay first: it sets dryTail, which every preset is compared with.
    const Case cases[] = {
        {"dry", std::nullopt, 0.0},
        // Measured here: 5 %, 1e-8 and 1 % of the click's energy.
        {"stone corridor", ReverbPreset::StoneCorridor, 0.01},
        {"living room", ReverbPreset::LivingRoom, 1e-10},  // dark and short: almost no tail
        {"dizzy", ReverbPreset::Dizzy, 0.002},
    };
    // If a preset ran before the dry row, this -1 would make the comparison with the dry tail pass
    // for any output.
    double dryTail = -1;
    for (const Case& c : cases) {
        std::string error;
        auto device = OpenAlAudioDevice::OpenLoopback(kRate, &error);  // fresh: no tail left over
        ASSERT_TRUE(device) << error;
        device_ = std::move(device);
        EXPECT_TRUE(device_->SetReverb(c.preset)) << c.what;
        EXPECT_EQ(device_->Reverb(), c.preset);
        VoiceId v = device_->CreateVoice();
        ASSERT_NE(v, kNoVoice);
        device_->Play(v, ClickClip());
        std::vector<float> out;
        Render(2.0, out);
        // The gap from 0.03 to 0.06 s belongs to neither window, which keeps the end of the click
        // out of the tail.
        const double click = Energy(out, 0.0, 0.03), tail = Energy(out, 0.06, 2.0);
        std::printf("[ reverb   ] %-15s click %.4f  tail %.6g  tail/click %.3g\n", c.what, click, tail, tail / click);
        // The checks below are relative to the click, so first make sure that there is a real one.
        EXPECT_GT(click, 1.0) << c.what;
        if (!c.preset) {
            dryTail = tail;
            EXPECT_LT(tail, 1e-6 * click);  // a dry click is over when it is over
        } else {
            EXPECT_GT(tail, c.minTailShare * click) << c.what;
            // The small constant keeps a floor under the bound when the dry tail is exactly 0.
            EXPECT_GT(tail, 100 * dryTail + 1e-12) << c.what;
        }
    }
}

TEST_F(OpenAlLoopbackTest, BypassingTheReverbKeepsASourceDry) {
    device_->SetReverb(ReverbPreset::StoneCorridor);
    VoiceId v = device_->CreateVoice();
    VoiceParams p;
    p.reverb = false;
    device_->SetParams(v, p);
    device_->Play(v, ClickClip());
    std::vector<float> out;
    Render(1.0, out);
    // This is the bound a dry click meets in the preset test, where the same preset must leave at
    // least 1 % of the click's energy. The comparison is strict, so complete silence fails too.
    EXPECT_LT(Energy(out, 0.06, 1.0), 1e-6 * Energy(out, 0.0, 0.03));
}

TEST_F(OpenAlLoopbackTest, MasterVolumeZeroSilencesAndBackRestores) {
    VoiceId v = device_->CreateVoice();
    VoiceParams p;
    // The test renders 1.1 s in all, more than twice the 0.5 s tone, so the voice has to loop to
    // last.
    p.loop = true;
    device_->SetParams(v, p);
    device_->Play(v, ToneClip(0.5));
    std::vector<float> loud, muted, back;
    Render(0.3, loud);
    device_->SetMasterVolume(0);
    EXPECT_EQ(device_->MasterVolume(), 0.0f);
    Render(0.1, muted);  // the gain glides to 0 within the first update
    Render(0.3, muted);
    device_->SetMasterVolume(1);
    Render(0.1, back);
    Render(0.3, back);
    EXPECT_TRUE(device_->IsPlaying(v));  // muted, never stopped
    // All three windows are 0.2 s long, so their energies compare directly. The later two skip the
    // first 0.2 s after a volume change, which leaves the glide out.
    const double l = Energy(loud, 0.1, 0.3), m = Energy(muted, 0.2, 0.4), b = Energy(back, 0.2, 0.4);
    EXPECT_GT(l, 10.0);
    EXPECT_LT(m, 1e-9 * l);
    EXPECT_NEAR(b / l, 1.0, 0.05);
}

TEST_F(OpenAlLoopbackTest, OneShotsPlayOnTopAndAreReclaimed) {
    VoiceId v = device_->CreateVoice();
    VoiceParams p;
    p.loop = true;
    device_->SetParams(v, p);
    device_->Play(v, ToneClip(0.5));
    device_->PlayOneShot(v, ClickClip());
    EXPECT_TRUE(device_->IsPlaying(v));
    EXPECT_EQ(device_->OneShotsPlaying(v), 1);
    std::vector<float> out;
    Render(0.2, out);
    // 0.2 s of audio far outlasts the 30 ms click. The test calls Update before it expects the
    // finished one-shot to be gone from the count.
    device_->Update(0.2);
    EXPECT_TRUE(device_->IsPlaying(v));
    EXPECT_EQ(device_->OneShotsPlaying(v), 0);
    // Stop silences the voice and its one-shots.
    device_->PlayOneShot(v, ToneClip(1.0));
    // Nothing is rendered between this one-shot's start and Stop, so it cannot have ended by
    // itself.
    device_->Stop(v);
    EXPECT_FALSE(device_->IsPlaying(v));
    EXPECT_EQ(device_->OneShotsPlaying(v), 0);
}

TEST_F(OpenAlLoopbackTest, ClipsEndAfterTheirLengthOverPitch) {
    VoiceId v = device_->CreateVoice();
    VoiceParams p;
    p.pitch = 2.0f;
    device_->SetParams(v, p);
    device_->Play(v, ToneClip(0.4));
    std::vector<float> out;
    // At pitch 2 the 0.4 s clip lasts 0.2 s. After 0.15 s the position is 0.3 s of clip, and the
    // next 0.1 s carries it past the end. Update is not called here, so the answers must follow
    // the rendered audio.
    Render(0.15, out);
    EXPECT_TRUE(device_->IsPlaying(v));
    EXPECT_NEAR(device_->PlaybackPosition(v), 0.3, 0.03);
    Render(0.1, out);
    EXPECT_FALSE(device_->IsPlaying(v));
    // From 0.39 only 0.01 s of clip is left, 5 ms at pitch 2, so 20 ms of rendering is ample.
    device_->Play(v, ToneClip(0.4), 0.39);  // a late start plays only the rest
    Render(0.02, out);
    EXPECT_FALSE(device_->IsPlaying(v));
    device_->DestroyVoice(v);
    EXPECT_FALSE(device_->IsPlaying(v));
}

TEST(OpenAlAudioDeviceTest, NoDeviceFallsBackToTheNullBackEnd) {
    Log::SetEcho(false);
    // The log is shared, so it is emptied first; the test then expects exactly one line from the
    // fall-back.
    Log::Clear();
    auto device = OpenAlAudioDevice::OpenOrNull("tarnwhistle: no such device");
    // Echo goes back on before the first ASSERT, which would leave the test early and keep it off
    // for later tests.
    Log::SetEcho(true);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->Name(), "null");
    EXPECT_NE(dynamic_cast<NullAudioDevice*>(device.get()), nullptr);
    // This has to be an ASSERT, since the next line indexes the first entry.
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find("null audio back end"), std::string::npos);
}

}  // namespace
}  // namespace eng
