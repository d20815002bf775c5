// Tests of the audio components on the headless engine with the null back end: sources
// on game time, delayed plays, one-shots, master volume, reverb zones, copies and dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/ReverbZone.h"
#include "engine/automation/SceneDump.h"
#include "engine/core/Time.h"
#include "support/TestEngine.h"

namespace eng {
namespace {

// Builds a clip of constant samples, 1000 for each second, so 0.5 s takes 500 samples. The tests
// look at timing and state, not at the sound itself.
std::shared_ptr<const AudioClip> Clip(std::string name, double seconds) {
    return AudioClip::Make(std::move(name), 1, 1000, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.1f));
}

class AudioSourceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The master volume is static and outlives an engine. It is reset before the system is
        // added because a new system takes over the volume in force at that moment.
        AudioListener::SetVolume(1);
        audio_ = engine().AddSystem<AudioSystem>();
        // The tests read voices, volumes and reverb back through the null device. If the system
        // picked another back end the cast gives null, and the failed assertion keeps the test
        // body from running.
        device_ = dynamic_cast<NullAudioDevice*>(&audio_->device());
        ASSERT_NE(device_, nullptr);
    }
    void TearDown() override {
        // Put back so that a test that ends muted does not silence whatever runs next in this
        // process.
        AudioListener::SetVolume(1);
        EngineTest::TearDown();
    }
    // The component belongs to the new scene object, so the caller does not delete it. A null clip
    // is allowed and makes a source without a clip of its own.
    AudioSource* MakeSource(const std::string& name, std::shared_ptr<const AudioClip> clip) {
        auto* s = scene().CreateObject(name)->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
    // Frames until game time has reached `seconds` from now.
    void Seconds(double seconds) {
        // Runs whole frames, so it may overshoot by part of a frame. The small slack in the loop
        // keeps rounding from adding one frame too many.
        const double end = Time::timeAsDouble() + seconds;
        while (Time::timeAsDouble() + 1e-9 < end) Frames(1);
    }
    nlohmann::json DumpOf(const AudioSource& s) {
        nlohmann::json object = SceneDump::Object(s.gameObject());
        for (auto& c : object["components"])
            if (c["type"] == "AudioSource") return c;
        // A source missing from the dump gives a null value, so the field comparisons in the tests
        // fail instead of matching by accident.
        return {};
    }

    AudioSystem* audio_ = nullptr;
    NullAudioDevice* device_ = nullptr;
};

TEST_F(AudioSourceTest, PlaysForItsClipLengthScaledByPitch) {
    // A clip lasts its length divided by the pitch: 0.5 s at pitch 2 takes 0.25 s, and 1 s at 0.7
    // takes about 1.43 s.
    struct Case { double length; float pitch; double lasts; };
    for (Case c : {Case{0.5, 1.0f, 0.5}, Case{0.5, 2.0f, 0.25}, Case{1.0, 0.7f, 1.0 / 0.7}}) {
        AudioSource* s = MakeSource("s", Clip("c", c.length));
        s->pitch = c.pitch;
        Frames(1);
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        // Looks 0.05 s before the expected end and then about 0.05 s after it. The margin has to
        // stay larger than one frame, since Seconds can overshoot.
        Seconds(c.lasts - 0.05);
        EXPECT_TRUE(s->isPlaying()) << c.length << " at " << c.pitch;
        Seconds(0.1);
        EXPECT_FALSE(s->isPlaying()) << c.length << " at " << c.pitch;
        EXPECT_EQ(s->playCount(), 1);
    }
}

TEST_F(AudioSourceTest, DelayedPlayStartsOnTime) {
    AudioSource* s = MakeSource("playerDeadSound", Clip("dead", 1.0));
    Frames(3);
    // Taken from the same clock right before the call, so it is the exact game time at which the
    // sound should begin.
    const double due = Time::timeAsDouble() + 0.5;
    s->PlayDelayed(0.5);
    EXPECT_TRUE(s->isScheduled());
    EXPECT_FALSE(s->isPlaying());
    // A play is counted when it starts, not when it is scheduled.
    EXPECT_EQ(s->playCount(), 0);
    while (Time::timeAsDouble() + 1e-6 < due) {
        EXPECT_FALSE(s->isPlaying()) << Time::timeAsDouble();
        Frames(1);
    }
    // The first frame at or past its time: playing, as far in as it is late.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(s->isScheduled());
    EXPECT_EQ(s->playCount(), 1);
    // Frames rarely land exactly on the due time. The clip starts as far in as the frame is late,
    // so lateness does not shift its end.
    EXPECT_NEAR(s->time(), std::max(0.0, Time::timeAsDouble() - due), 1e-6);
    Seconds(0.9);
    EXPECT_TRUE(s->isPlaying());
    // 0.9 + 0.15 = 1.05 s after the start, just past the 1 s clip.
    Seconds(0.15);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, DelayedPlayIsCancelledOrReplaced) {
    AudioSource* s = MakeSource("s", Clip("c", 1.0));
    s->PlayDelayed(0.2);
    s->Stop();
    // Well past the 0.2 s delay, so a pending start that had survived Stop would show up in the
    // count.
    Seconds(0.5);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->playCount(), 0);

    s->PlayDelayed(0.2);
    s->Play();  // now, instead
    EXPECT_TRUE(s->isPlaying());
    // The replaced start was due after 0.2 s. A count still at 1 shows that Play dropped it and
    // did not merely get ahead of it.
    Seconds(0.5);
    EXPECT_EQ(s->playCount(), 1);

    s->PlayDelayed(0.3);  // stops the clip until then
    EXPECT_FALSE(s->isPlaying());
    Seconds(0.35);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->playCount(), 2);

    s->PlayDelayed(0);  // no delay: at once
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->playCount(), 3);
}

TEST_F(AudioSourceTest, OneShotDoesNotStopThePlayingClip) {
    AudioSource* au = MakeSource("zombie", Clip("walk", 2.0));
    au->loop = true;
    au->pitch = 1.25f;
    au->Play();
    auto moan = Clip("zombieNormal", 0.5);
    au->PlayOneShot(moan);
    EXPECT_TRUE(au->isPlaying());
    EXPECT_EQ(au->oneShotsPlaying(), 1);
    EXPECT_EQ(au->clip->name(), "walk");
    Seconds(0.3);
    EXPECT_EQ(au->oneShotsPlaying(), 1);
    // One-shots run at the source's pitch: 0.5 / 1.25 = 0.4 s, so the moan was still heard at 0.3
    // s and is over at 0.45 s. The looping clip plays on.
    Seconds(0.15);  // 0.45 s at pitch 1.25 is past the moan's 0.5 s
    EXPECT_EQ(au->oneShotsPlaying(), 0);
    EXPECT_TRUE(au->isPlaying());
    // Play and PlayOneShot share one counter, one for each here.
    EXPECT_EQ(au->playCount(), 2);
    au->PlayOneShot(nullptr);  // a warning, no sound
    EXPECT_EQ(au->playCount(), 2);

    // One-shots need no clip of the source's own.
    AudioSource* bare = MakeSource("bare", nullptr);
    bare->PlayOneShot(moan, 0.5f);
    EXPECT_FALSE(bare->isPlaying());
    EXPECT_EQ(bare->oneShotsPlaying(), 1);
    // Stop ends the one-shots as well as the main clip.
    bare->Stop();
    EXPECT_EQ(bare->oneShotsPlaying(), 0);
}

TEST_F(AudioSourceTest, MasterVolumeZeroMutesEverythingAndBack) {
    AudioSource* music = MakeSource("music", Clip("menu", 30));
    AudioSource* click = MakeSource("clickSound", Clip("click", 30));
    music->volume = 0.8f;
    music->Play();
    click->Play();
    // Lets the source's volume reach the device before it is read back.
    Frames(1);
    EXPECT_FLOAT_EQ(device_->AudibleVolume(music->voice()), 0.8f);
    AudioListener::SetVolume(0);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(device_->MasterVolume(), 0.0f);  // at once, not next frame
    for (AudioSource* s : {music, click}) {
        EXPECT_EQ(device_->AudibleVolume(s->voice()), 0.0f);
        EXPECT_TRUE(s->isPlaying());  // muted, not stopped
    }
    // A system made while muted starts muted.
    AudioSystem other;
    // This second system never ran a frame, so it must have read the master volume when it was
    // built.
    EXPECT_EQ(other.device().MasterVolume(), 0.0f);
    Frames(5);
    EXPECT_EQ(device_->MasterVolume(), 0.0f);
    AudioListener::SetVolume(1);
    // Muting left the sources' own volumes alone: 0.8 times the restored master of 1 is 0.8 again.
    EXPECT_FLOAT_EQ(device_->AudibleVolume(music->voice()), 0.8f);
    EXPECT_FLOAT_EQ(device_->AudibleVolume(click->voice()), 1.0f);
    AudioListener::SetVolume(3);  // clamped
    EXPECT_EQ(AudioListener::volume(), 1.0f);

    GameObject* camera = scene().CreateObject("Main Camera");
    camera->AddComponent<AudioListener>();
    AudioListener::SetVolume(0);
    // Index 0 works because the listener is the one component added to this object.
    nlohmann::json dump = SceneDump::Object(*camera)["components"][0];
    EXPECT_EQ(dump["type"], "AudioListener");
    EXPECT_EQ(dump["volume"], 0.0);
}

TEST_F(AudioSourceTest, EachPresetIsAppliedToTheZone) {
    GameObject* reverbObject = scene().CreateObject("reverb");
    ReverbZone* zone = reverbObject->AddComponent<ReverbZone>();
    AudioSource* ambient = MakeSource("ambient", Clip("ambience", 60));
    AudioSource* music = MakeSource("music", Clip("menu", 60));
    // Both sources play in the same zone, so the device has to decide about reverb for each voice
    // and not for the whole output.
    music->bypassReverbZones = true;
    ambient->Play();
    music->Play();
    struct Case { const char* name; ReverbPreset preset; };
    for (Case c : {Case{"stone corridor", ReverbPreset::StoneCorridor}, Case{"living room", ReverbPreset::LivingRoom},
                   Case{"dizzy", ReverbPreset::Dizzy}}) {
        ASSERT_TRUE(zone->SetPreset(c.name));
        // The zone's preset reaches the device during a frame, so setting it alone is not enough
        // for the checks below.
        Frames(1);
        EXPECT_EQ(device_->Reverb(), c.preset) << c.name;
        EXPECT_TRUE(device_->Reverberated(ambient->voice())) << c.name;
        EXPECT_FALSE(device_->Reverberated(music->voice())) << c.name;
        nlohmann::json dump = SceneDump::Object(*reverbObject)["components"][0];
        EXPECT_EQ(dump["type"], "ReverbZone");
        EXPECT_EQ(dump["preset"], c.name);
        EXPECT_EQ(dump["applied"], true);
    }
    // By its enum too, and names in other spellings.
    zone->preset = ReverbPreset::StoneCorridor;
    Frames(1);
    EXPECT_EQ(device_->Reverb(), ReverbPreset::StoneCorridor);
    // Case, spaces and underscores make no difference when a name is matched.
    EXPECT_TRUE(zone->SetPreset("LivingRoom"));
    EXPECT_TRUE(zone->SetPreset("STONE_CORRIDOR"));
    // An unknown name returns false, logs a warning and keeps the preset set just before.
    EXPECT_FALSE(zone->SetPreset("cathedral"));
    EXPECT_EQ(zone->preset, ReverbPreset::StoneCorridor);
    EXPECT_TRUE(Log::Contains("unknown reverb preset \"cathedral\""));
    // No active zone: dry.
    reverbObject->SetActive(false);
    Frames(1);
    EXPECT_EQ(device_->Reverb(), std::nullopt);
    EXPECT_FALSE(device_->Reverberated(ambient->voice()));
}

TEST(ReverbPresetTest, NamesReadBack) {
    // Relies on the presets being numbered without gaps from 0 up to the count; a preset outside
    // that range would go untested.
    for (int i = 0; i < kReverbPresetCount; ++i) {
        auto p = static_cast<ReverbPreset>(i);
        EXPECT_EQ(ParseReverbPreset(ReverbPresetName(p)), p) << ReverbPresetName(p);
    }
    EXPECT_EQ(ParseReverbPreset(""), std::nullopt);
    // A value outside the enum still gets a printable name.
    EXPECT_STREQ(ReverbPresetName(static_cast<ReverbPreset>(99)), "unknown");
}

TEST_F(AudioSourceTest, CopiesCarryFieldsNotPlayingState) {
    GameObject* tmpl = scene().CreateTemplate("enemyTemplate");
    auto* au = tmpl->AddComponent<AudioSource>();
    au->clip = Clip("zombieWalk", 1.0);
    au->pitch = 1.2f;
    au->volume = 0.6f;
    au->loop = true;
    au->Play();  // a template never plays
    // Play on the template is refused outright: it does not even count, so copies have nothing to
    // inherit.
    EXPECT_EQ(au->playCount(), 0);
    EXPECT_FALSE(au->isPlaying());

    GameObject* a = scene().Instantiate(*tmpl, Vec3{1, 2, 0}, Quat());
    GameObject* b = scene().Instantiate(*tmpl, Vec3{3, 2, 0}, Quat());
    AudioSource* sa = a->GetComponent<AudioSource>();
    AudioSource* sb = b->GetComponent<AudioSource>();
    ASSERT_TRUE(sa && sb);
    EXPECT_EQ(a->name, "enemyTemplate(Clone)");
    // Copies share the same clip object by pointer; the samples are not duplicated.
    EXPECT_EQ(sa->clip, au->clip);
    EXPECT_EQ(sa->pitch, 1.2f);
    EXPECT_EQ(sa->volume, 0.6f);
    EXPECT_TRUE(sa->loop);
    sa->Play();
    EXPECT_TRUE(sa->isPlaying());
    EXPECT_FALSE(sb->isPlaying());
    EXPECT_EQ(sa->playCount(), 1);
    // Each copy keeps its own state and counter, so starting one zombie's sound leaves the others
    // silent.
    EXPECT_EQ(sb->playCount(), 0);
    // A copy of a playing scene object starts silent too.
    GameObject* c = scene().Instantiate(*a, Vec3{}, Quat());
    EXPECT_FALSE(c->GetComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(c->GetComponent<AudioSource>()->playCount(), 0);
}

TEST_F(AudioSourceTest, DumpShowsPlayingStateAndPlayCount) {
    AudioSource* noammo = MakeSource("noammo", Clip("emptyClick", 0.1));
    nlohmann::json before = DumpOf(*noammo);
    EXPECT_EQ(before["playing"], false);
    EXPECT_EQ(before["playCount"], 0);
    EXPECT_EQ(before["clip"], "emptyClick");
    noammo->Play();
    nlohmann::json during = DumpOf(*noammo);
    EXPECT_EQ(during["playing"], true);
    EXPECT_EQ(during["playCount"], 1);
    // Outlasts the 0.1 s clip, so the next dump shows a source that is only waiting for its
    // delayed start.
    Seconds(0.2);
    noammo->PlayDelayed(1.0);
    nlohmann::json after = DumpOf(*noammo);
    EXPECT_EQ(after["playing"], false);
    EXPECT_EQ(after["scheduled"], true);
    // Still 1: the pending play has not begun, and "scheduled" is the field that reveals it.
    EXPECT_EQ(after["playCount"], 1);
    for (const char* field : {"volume", "pitch", "loop", "mute", "oneShots"}) EXPECT_TRUE(after.contains(field)) << field;
    AudioSource* silent = MakeSource("silent", nullptr);
    // A missing clip is written as null and not as an empty name, so a reader of the dump can tell
    // the two apart.
    EXPECT_TRUE(DumpOf(*silent)["clip"].is_null());
}

TEST_F(AudioSourceTest, InactiveSourcesStopAndDoNotPlay) {
    AudioSource* s = MakeSource("running", Clip("steps", 5));
    s->loop = true;
    s->Play();
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    // The refused Play is not counted, so the 1 comes from the play before deactivation.
    EXPECT_EQ(s->playCount(), 1);
    EXPECT_TRUE(Log::Contains("cannot play an inactive or disabled source on \"running\""));
    s->gameObject().SetActive(true);
    s->PlayDelayed(0.1);
    s->SetEnabled(false);  // disabling cancels the delayed play too
    s->SetEnabled(true);
    // Runs past the 0.1 s delay; enabling the source again must not bring the cancelled start
    // back.
    Seconds(0.3);
    EXPECT_FALSE(s->isPlaying());

    s->playOnAwake = true;
    s->gameObject().SetActive(false);
    // Reactivation is what triggers playOnAwake here. The flag was set long after the source was
    // created, and the count rises from 1 to 2.
    s->gameObject().SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->playCount(), 2);
}

TEST_F(AudioSourceTest, DestroyedSourcesFreeTheirVoices) {
    AudioSource* s = MakeSource("s", Clip("c", 5));
    s->Play();
    s->PlayDelayed(0.5);
    // Taken while a delayed play is pending. The later checks compare against this number, so they
    // do not depend on how many voices the device holds in total.
    const std::size_t voices = device_->voiceCount();
    EXPECT_GE(voices, 1u);
    Engine::Destroy(&s->gameObject());
    // The checks on freed voices come after a full frame, so they do not require the voice to go
    // within the Destroy call.
    Frames(1);
    EXPECT_EQ(device_->voiceCount(), voices - 1);
    Seconds(1.0);  // the delayed play of a destroyed source is gone with it
    EXPECT_EQ(device_->voiceCount(), voices - 1);
}

TEST_F(AudioSourceTest, SpatialSourcesFollowTheirObjectWhenAListenerHears) {
    AudioSource* s = MakeSource("moaner", Clip("moan", 5));
    s->spatial = true;
    s->gameObject().transform().SetPosition({4, 5, 0});
    s->Play();
    Frames(1);
    // The source asks for spatial sound, but the flag is passed on to the voice only once a
    // listener exists.
    EXPECT_FALSE(device_->Params(s->voice())->spatial);  // nobody to hear it from a place
    GameObject* camera = scene().CreateObject("Main Camera");
    camera->AddComponent<AudioListener>();
    camera->transform().SetPosition({1, 1, -10});
    Frames(1);
    EXPECT_TRUE(device_->Params(s->voice())->spatial);
    EXPECT_EQ(device_->listenerPosition(), (Vec3{1, 1, -10}));
    // Moved while playing: the position is sent again in the next frame and not fixed when the
    // sound starts.
    s->gameObject().transform().SetPosition({-2, 3, 0});
    Frames(1);
    EXPECT_EQ(device_->Params(s->voice())->position, (Vec3{-2, 3, 0}));
}

TEST_F(AudioSourceTest, FieldChangesReachTheDevice) {
    AudioSource* s = MakeSource("s", Clip("c", 5));
    s->Play();
    s->pitch = 0.7f;
    s->volume = 0.3f;
    s->mute = true;
    // Changes to a playing source are plain field writes, and a frame carries them to its voice.
    Frames(1);
    const VoiceParams* p = device_->Params(s->voice());
    EXPECT_FLOAT_EQ(p->pitch, 0.7f);
    // Mute sends 0 in place of the 0.3 held in the volume field, while pitch still goes through.
    EXPECT_EQ(p->volume, 0.0f);
    s->mute = false;
    s->volume = 5.0f;
    Frames(1);
    // The field takes 5, but the device receives it clamped to 1.
    EXPECT_EQ(device_->Params(s->voice())->volume, 1.0f);
}

// Engines built without an audio system, or with it added late.
class AudioWithoutSystemTest : public testing_support::EngineTest {};

TEST_F(AudioWithoutSystemTest, SourcesCountPlaysWithoutASystem) {
    auto* s = scene().CreateObject("noammo")->AddComponent<AudioSource>();
    s->clip = Clip("click", 0.1);
    s->Play();
    s->PlayOneShot(s->clip);
    s->PlayDelayed(0.1);
    Frames(10);
    // Play and the one-shot count one each. The delayed play adds nothing, and without a system no
    // clip is reported as playing.
    EXPECT_EQ(s->playCount(), 2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioWithoutSystemTest, ASourceFindsASystemAddedLater) {
    auto* s = scene().CreateObject("music")->AddComponent<AudioSource>();
    s->clip = Clip("menu", 1.0);
    // The source exists before the system does, so it has to look for one when it plays and not
    // only when it is created.
    auto* audio = engine().AddSystem<AudioSystem>();
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // One voice on the new system's device shows that the play really reached it, beyond the
    // source's own state.
    EXPECT_EQ(static_cast<NullAudioDevice&>(audio->device()).voiceCount(), 1u);
}

}  // namespace
}  // namespace eng
