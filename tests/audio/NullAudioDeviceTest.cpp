// Tests of the null audio back end: clocks, loops, one-shots, master volume, reverb.
#include <gtest/gtest.h>

#include "engine/audio/NullAudioDevice.h"

namespace eng {
namespace {

// Drives the device with a clock set by hand, so playback is checked without sound or waiting.
// Update takes the absolute time in seconds, not a step, and a voice's state follows from how far
// that time has moved since Play. Each test makes its own device, so no clock or voice carries
// over. This helper makes the mono clips: seconds times rate gives the sample count, so 0.6 s at
// 1000 is 600 samples.
std::shared_ptr<const AudioClip> Clip(double seconds, int rate = 1000) {
    return AudioClip::Make("c", 1, rate, std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.1f));
}

TEST(NullAudioDeviceTest, PlaysForTheClipLengthOverPitch) {
    struct Case { double length; float pitch; double lasts; };
    // The last number is length / pitch: 0.6 s at half speed takes 0.6 / 0.5 = 1.2 s.
    for (Case c : {Case{1.0, 1.0f, 1.0}, Case{1.0, 2.0f, 0.5}, Case{0.6, 0.5f, 1.2}, Case{2.0, 1.3f, 2.0 / 1.3}}) {
        NullAudioDevice d;
        // Starting at 10 and not 0 shows that time is counted from Play and not from the clock's
        // zero.
        d.Update(10.0);
        VoiceId v = d.CreateVoice();
        VoiceParams p;
        p.pitch = c.pitch;
        d.SetParams(v, p);
        d.Play(v, Clip(c.length));
        EXPECT_TRUE(d.IsPlaying(v));
        d.Update(10.0 + c.lasts - 0.01);
        EXPECT_TRUE(d.IsPlaying(v)) << c.length << " at pitch " << c.pitch;
        // The position is in clip time, not clock time: at pitch 2, after 0.49 s, it is 0.98.
        EXPECT_NEAR(d.PlaybackPosition(v), (c.lasts - 0.01) * c.pitch, 1e-9);
        d.Update(10.0 + c.lasts + 0.01);
        EXPECT_FALSE(d.IsPlaying(v)) << c.length << " at pitch " << c.pitch;
    }
}

TEST(NullAudioDeviceTest, ADeferredClipIsMadeWhenItFirstPlaysAndLastsItsLength) {
    int made = 0;
    auto clip = AudioClip::MakeDeferred("d", 2, 1000, [&] {
        ++made;
        return std::vector<float>(1201, 0.25f);  // 600 frames and half a frame, dropped
    });
    // Making the clip object must not run the function; the first Play does.
    EXPECT_FALSE(clip->made());
    EXPECT_EQ(made, 0);
    NullAudioDevice d;
    d.Update(0);
    VoiceId v = d.CreateVoice();
    d.Play(v, clip);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(clip->made());
    EXPECT_EQ(clip->frames(), 600u);
    EXPECT_EQ(clip->samples().size(), 1200u);
    // 600 frames at 1000 per second last 0.6 s, so the two checks sit 0.01 s on either side of the
    // end.
    d.Update(0.59);
    EXPECT_TRUE(d.IsPlaying(v));
    d.Update(0.61);
    EXPECT_FALSE(d.IsPlaying(v));
    EXPECT_EQ(made, 1);
}

TEST(NullAudioDeviceTest, LoopsWrapUntilStopped) {
    NullAudioDevice d;
    d.Update(0);
    VoiceId v = d.CreateVoice();
    VoiceParams p;
    p.loop = true;
    d.SetParams(v, p);
    d.Play(v, Clip(1.0));
    // A single jump over three full rounds: 3.25 - 3 leaves 0.25.
    d.Update(3.25);
    EXPECT_TRUE(d.IsPlaying(v));
    EXPECT_NEAR(d.PlaybackPosition(v), 0.25, 1e-9);
    d.Stop(v);
    EXPECT_FALSE(d.IsPlaying(v));
}

TEST(NullAudioDeviceTest, OffsetsAndEmptyClips) {
    NullAudioDevice d;
    d.Update(0);
    VoiceId v = d.CreateVoice();
    // Starting at 0.75 leaves 0.25 s, which is over by 0.3.
    d.Play(v, Clip(1.0), 0.75);
    EXPECT_NEAR(d.PlaybackPosition(v), 0.75, 1e-9);
    d.Update(0.3);
    EXPECT_FALSE(d.IsPlaying(v));
    d.Play(v, Clip(1.0), 1.5);  // past its end
    EXPECT_FALSE(d.IsPlaying(v));
    d.Play(v, Clip(0.0));
    EXPECT_FALSE(d.IsPlaying(v));
    d.Play(v, nullptr);
    EXPECT_FALSE(d.IsPlaying(v));
    // Five channels with 100 samples is not an empty clip, and the clock has not moved since Play,
    // so the voice is silent because the clip was refused and not because it ended.
    d.Play(v, std::make_shared<const AudioClip>("bad", 5, 1000, std::vector<float>(100)));
    EXPECT_FALSE(d.IsPlaying(v));
}

TEST(NullAudioDeviceTest, OneShotsPlayOnTopAndStopWithTheVoice) {
    NullAudioDevice d;
    d.Update(0);
    VoiceId v = d.CreateVoice();
    VoiceParams p;
    p.loop = true;
    p.pitch = 2.0f;
    d.SetParams(v, p);
    d.Play(v, Clip(1.0));
    // One-shots take the voice's pitch but not its loop: at pitch 2 these two last 0.2 s and 0.5
    // s.
    d.PlayOneShot(v, Clip(0.4));
    d.PlayOneShot(v, Clip(1.0));
    EXPECT_TRUE(d.IsPlaying(v));
    EXPECT_EQ(d.OneShotsPlaying(v), 2);
    d.Update(0.3);  // 0.6 s of clip at pitch 2: the short one is over
    EXPECT_EQ(d.OneShotsPlaying(v), 1);
    EXPECT_TRUE(d.IsPlaying(v));
    // Stop ends the main clip and the one-shot still running.
    d.Stop(v);
    EXPECT_EQ(d.OneShotsPlaying(v), 0);
    // A one-shot needs no main clip.
    VoiceId w = d.CreateVoice();
    d.PlayOneShot(w, Clip(0.5));
    // IsPlaying speaks for the main clip alone, so one-shots have to be asked for by their count.
    EXPECT_FALSE(d.IsPlaying(w));
    EXPECT_EQ(d.OneShotsPlaying(w), 1);
}

TEST(NullAudioDeviceTest, MasterVolumeAndReverb) {
    NullAudioDevice d;
    d.Update(0);
    VoiceId dry = d.CreateVoice(), wet = d.CreateVoice();
    VoiceParams p;
    p.volume = 0.5f;
    p.reverb = false;
    d.SetParams(dry, p);
    d.Play(dry, Clip(5));
    // This voice never gets SetParams, so it plays with the default parameters, which let reverb
    // through.
    d.Play(wet, Clip(5));
    EXPECT_FLOAT_EQ(d.AudibleVolume(dry), 0.5f);
    d.SetMasterVolume(0);
    EXPECT_EQ(d.AudibleVolume(dry), 0.0f);
    EXPECT_TRUE(d.IsPlaying(dry));  // muted, not stopped
    d.SetMasterVolume(1);
    EXPECT_FLOAT_EQ(d.AudibleVolume(dry), 0.5f);
    // Values outside 0 to 1 are clamped to the nearer end.
    d.SetMasterVolume(7);
    EXPECT_EQ(d.MasterVolume(), 1.0f);
    d.SetMasterVolume(-1);
    EXPECT_EQ(d.MasterVolume(), 0.0f);

    // A voice open to reverb is still dry while no preset is set.
    EXPECT_FALSE(d.Reverberated(wet));
    EXPECT_TRUE(d.SetReverb(ReverbPreset::Dizzy));
    EXPECT_EQ(d.Reverb(), ReverbPreset::Dizzy);
    EXPECT_TRUE(d.Reverberated(wet));
    EXPECT_FALSE(d.Reverberated(dry));
    d.SetReverb(std::nullopt);
    EXPECT_FALSE(d.Reverberated(wet));
}

TEST(NullAudioDeviceTest, UnknownVoicesAndClockJumps) {
    NullAudioDevice d;
    // Neither the "no voice" id nor a number never handed out may crash or start anything,
    // whatever is called on it.
    for (VoiceId v : {kNoVoice, VoiceId{99}}) {
        d.Play(v, Clip(1));
        d.PlayOneShot(v, Clip(1));
        d.SetParams(v, {});
        d.Stop(v);
        EXPECT_FALSE(d.IsPlaying(v));
        EXPECT_EQ(d.OneShotsPlaying(v), 0);
        d.DestroyVoice(v);
    }
    d.Update(100);
    VoiceId v = d.CreateVoice();
    d.Play(v, Clip(1));
    d.Update(0.5);  // a new scene's clock: taken as is, nothing passes
    EXPECT_TRUE(d.IsPlaying(v));
    EXPECT_EQ(d.PlaybackPosition(v), 0.0);
    // Counted from 0.5, this is 0.9 s into a 1 s clip; at 1.6 it would be 1.1 s, past the end.
    d.Update(1.4);
    EXPECT_TRUE(d.IsPlaying(v));
    d.Update(1.6);
    EXPECT_FALSE(d.IsPlaying(v));
    d.DestroyVoice(v);
    // Zero also shows that the calls on unknown ids created no voices.
    EXPECT_EQ(d.voiceCount(), 0u);
}

}  // namespace
}  // namespace eng
