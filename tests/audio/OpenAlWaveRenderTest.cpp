// A click rendered through OpenAL Soft's wave-file writer with one reverb preset, for
// measuring the reverb tails by ear or with sox. Disabled in the suite: it needs
// OpenAL configured for the wave writer and runs in real time.
// tests/audio/render-reverb-tails.sh runs it once per preset and measures the files.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/WavFile.h"
#include "engine/audio/synth/Signal.h"
#include "engine/sdl/OpenAlAudioDevice.h"

namespace eng {
namespace {

// Environment: TW_WAVE_RENDER_PRESET ("dry" or a preset name) and
// TW_WAVE_RENDER_FILE (the file the wave writer was configured to write).
TEST(OpenAlWaveRender, DISABLED_ClickWithPreset) {
    const char* presetName = std::getenv("TW_WAVE_RENDER_PRESET");
    const char* file = std::getenv("TW_WAVE_RENDER_FILE");
    ASSERT_TRUE(presetName && file) << "set TW_WAVE_RENDER_PRESET and TW_WAVE_RENDER_FILE";
    const bool dry = std::string(presetName) == "dry";
    std::optional<ReverbPreset> preset = ParseReverbPreset(presetName);
    ASSERT_TRUE(dry || preset) << presetName;
    {
        std::string error;
        auto device = OpenAlAudioDevice::Open("", &error);
        ASSERT_TRUE(device) << error;
        ASSERT_TRUE(device->hasReverb());
        device->SetReverb(preset);
        VoiceId v = device->CreateVoice();
        using namespace synth;
        device->Play(v, Noise(0.03, 7).Highpass(1800).Env(Perc(0.0003, 0.012)).Normalize(0.8).ToClip("click"));
        // The writer mixes in real time: let the tail ring out before closing.
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    }  // closing the device finishes the file
    auto clip = WavFile::Load(file);
    ASSERT_TRUE(clip);
    // The click starts when the device first mixed it: find it, then compare energies.
    const auto& s = clip->samples();
    const std::size_t ch = static_cast<std::size_t>(clip->channels());
    std::size_t onset = 0;
    while (onset < s.size() && std::fabs(s[onset]) < 0.02f) ++onset;
    ASSERT_LT(onset, s.size()) << "no click in " << file;
    onset -= onset % ch;
    auto energy = [&](double from, double to) {
        double e = 0;
        const std::size_t a = onset + static_cast<std::size_t>(from * clip->sampleRate()) * ch;
        const std::size_t b = std::min(s.size(), onset + static_cast<std::size_t>(to * clip->sampleRate()) * ch);
        for (std::size_t i = a; i < b; ++i) e += double(s[i]) * s[i];
        return e;
    };
    const double click = energy(0, 0.03), tail = energy(0.06, 2.0);
    std::printf("[ wave     ] %-15s click %.4f  tail %.6g  tail/click %.3g\n", presetName, click, tail, tail / click);
    if (dry) EXPECT_LT(tail, 1e-6 * click);
    else EXPECT_GT(tail, 1e-10 * click);
}

}  // namespace
}  // namespace eng
