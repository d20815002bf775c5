// The profile in the preferences store: launches, digests, resets and the launch counters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "BuildSalts.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "platform/GameSettings.h"
#include "game/Globals.h"
#include "profile/Sys.h"
#include "support/TestEngine.h"
#include "util/Md5Hex.h"

namespace {

using eng::Prefs;

// Runs the profile code against a preferences store in a temporary folder. Launch() stands in for
// a restart: it closes and reopens the store, resets the runtime globals and starts a scene
// holding a Globals component, so values carry over only through the store. Between launches the
// tests change the profile through Sys, or write to Prefs directly to imitate an outside edit.
// Globals::ch then tells how the load went: 0 for a store that was accepted, 1 for one that was
// reset. Globals and Prefs are static and shared by the tests, so each test relies on SetUp for a
// fresh start.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Application::SetDataFolder(dir.path());
        Prefs::Open(dir.path());
        // Static fields outlive a test, so values left by the previous one must go before anything
        // is loaded.
        Globals::ResetRuntimeState();
    }
    void TearDown() override { Prefs::Close(); }
    // One launch: a fresh process would start from the stored file alone.
    void Launch() {
        Prefs::Close();
        Prefs::Open(dir.path());
        Globals::ResetRuntimeState();
        // The engine lives only as long as this call. Tests read the results afterwards from the
        // static Globals fields and from Prefs, which stays open.
        eng::Engine engine;
        engine.scene().CreateObject("Menu")->AddComponent<Globals>();
        engine.StartScene();
    }
    testing_support::TempFolder dir;
};

TEST_F(ProfileTest, FirstLaunchSeedsTheProfileAndBothCounters) {
    Launch();
    EXPECT_EQ(Globals::ch, 0);
    EXPECT_EQ(Globals::playerName, "Player");
    EXPECT_EQ(Globals::bestScore, 0);
    // Both counters stand one above the number of launches: 2 after the first, 11 after the tenth.
    EXPECT_EQ(Globals::launchCounter, 2);
    EXPECT_EQ(Globals::rateCounter, 2);
    EXPECT_EQ(Prefs::GetInt("SystemCounter"), 2);
    EXPECT_EQ(Prefs::GetInt("RateCounter"), 2);
    for (const char* key : {"PlayerName", "PlayerNameHash", "NameChanged", "Gold", "SystemHash2",
                            "PlayerLastSendedScore", "SystemHash", "counter"})
        EXPECT_TRUE(Prefs::HasKey(key)) << key;
}

TEST_F(ProfileTest, FirstLaunchWritesTheFileOnceAtTheEndOfItsFrame) {
    Prefs::Close();
    Prefs::Open(dir.path());
    Globals::ResetRuntimeState();
    eng::Engine engine;
    engine.scene().CreateObject("Menu")->AddComponent<Globals>();
    // The launch is written out here instead of calling Launch() because the check needs exactly
    // one frame and a look at the store before it is closed.
    engine.Frame(1.0f / 60);
    // Counted before Close(), so a write made by closing cannot be mistaken for the frame's own.
    EXPECT_EQ(Prefs::writeCount(), 1);
    EXPECT_FALSE(Prefs::pending());
    Prefs::Close();
    // Reopening makes the keys come from the file instead of from values still held in memory.
    Prefs::Open(dir.path());
    for (const char* key : {"PlayerName", "PlayerNameHash", "NameChanged", "Gold", "SystemHash2",
                            "PlayerLastSendedScore", "SystemHash", "counter", "SystemCounter", "RateCounter"})
        EXPECT_TRUE(Prefs::HasKey(key)) << key;
}

TEST_F(ProfileTest, TenthLaunchCountsElevenAndANeverAskRateCounterStays) {
    for (int i = 0; i < 10; ++i) Launch();
    EXPECT_EQ(Globals::launchCounter, 11);
    // A rate counter of -1 must stay as it is while the launch counter goes on from 11 to 12. This
    // direct write also leaves ch at 0, so the counter is not among the values whose edit resets
    // the profile.
    Prefs::SetInt("RateCounter", -1);
    Launch();
    EXPECT_EQ(Globals::rateCounter, -1);
    EXPECT_EQ(Globals::launchCounter, 12);
    EXPECT_EQ(Globals::ch, 0);
}

TEST_F(ProfileTest, GoldAndNameSurviveARelaunch) {
    Launch();
    Sys::SaveCoin(1500);
    // SaveName() takes the name from this field, so it has to be set first.
    Globals::playerName = "Ilsa";
    Sys::SaveName();
    Launch();
    EXPECT_EQ(Globals::ch, 0);
    EXPECT_EQ(Globals::bestScore, 1500);
    EXPECT_EQ(Globals::playerName, "Ilsa");
    EXPECT_EQ(Globals::nameChanged, 1);
}

TEST_F(ProfileTest, AnyHandEditResetsTheProfileAndFlagsIt) {
    // `text` picks the setter that matches the stored type of the key. The cases share one store,
    // so each begins with what the previous reset left.
    struct Edit { const char* key; bool text; } edits[] = {
        {"Gold", false}, {"PlayerName", true}, {"PlayerLastSendedScore", false}, {"SystemHash", true}};
    for (auto e : edits) {
        Launch();
        Sys::SaveCoin(700);
        Globals::playerName = "Ilsa";
        Sys::SaveName();
        // SystemHash is itself a digest: editing it must be noticed just as much as editing a
        // value it covers.
        if (e.text) Prefs::SetString(e.key, "edited");
        else Prefs::SetInt(e.key, 999999);
        Launch();
        EXPECT_EQ(Globals::ch, 1) << e.key;
        EXPECT_EQ(Globals::bestScore, 0) << e.key;
        EXPECT_EQ(Globals::playerName, "Player") << e.key;
        EXPECT_EQ(Globals::nameChanged, 0) << e.key;
        EXPECT_EQ(Prefs::GetInt("Gold"), 0) << e.key;
        // The reset has to store digests that match its default values, or this second launch
        // would be flagged again.
        Launch();
        EXPECT_EQ(Globals::ch, 0) << "the reset leaves a consistent store: " << e.key;
    }
}

TEST_F(ProfileTest, LoadOnAnEmptyStoreReturnsZeroAndLaterFailuresReturnOne) {
    EXPECT_EQ(Sys::Load(), 0);
    // Four characters cannot be an MD5 hex digest, so this can match no gold total.
    Prefs::SetString("SystemHash2", "0123");
    EXPECT_EQ(Sys::Load(), 1);
}

TEST_F(ProfileTest, UploadRecordsTheSentScoreConsistently) {
    Launch();
    Sys::SaveCoin(250);
    // Copies the current best score, 250, into the last sent score. The relaunch shows that the
    // digest was renewed with it, since ch stays 0.
    Sys::SaveSendScore();
    EXPECT_EQ(Globals::lastSendedScore, 250);
    Launch();
    EXPECT_EQ(Globals::ch, 0);
    EXPECT_EQ(Globals::lastSendedScore, 250);
}

TEST_F(ProfileTest, InitLineKeepsAnExistingValueAndParsesByType) {
    Prefs::SetInt("RateCounter", 7);
    Sys::InitLine("RateCounter", "2", 0);
    EXPECT_EQ(Prefs::GetInt("RateCounter"), 7);
    // The last argument selects the type: 0 for int, 1 for float, 2 for string.
    Sys::InitLine("A", "12", 0);
    Sys::InitLine("B", "0.5", 1);
    Sys::InitLine("C", "hello", 2);
    Sys::InitLine("D", "9", 5);
    EXPECT_EQ(Prefs::GetInt("A"), 12);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("B"), 0.5f);
    EXPECT_EQ(Prefs::GetString("C"), "hello");
    // With the unknown type 5 the text "9" is not parsed: the key reads as 0, not as 9 or the
    // fallback -1.
    EXPECT_EQ(Prefs::GetInt("D", -1), 0);
}

TEST_F(ProfileTest, SaltsAndDerivedAddressesFollowTheSettings) {
    const auto& s = GameSettings::Get();
    EXPECT_EQ(std::string(build_salts::kNameSalt).size(), 19u);
    EXPECT_EQ(std::string(build_salts::kGoldSalt).size(), 55u);
    EXPECT_EQ(std::string(build_salts::kScoreSalt).size(), 55u);
    EXPECT_EQ(std::string(build_salts::kPostSalt).size(), 46u);
    EXPECT_EQ(Globals::ShowUserStats, s.SCORE_SERVER + "/score/showuserstats.php");
    EXPECT_EQ(Globals::AddUserStats, s.SCORE_SERVER + "/score/adduserstats.php");
    EXPECT_EQ(Globals::APPLE_URL, s.APPLE_HOST + "/us/app/id" + s.APPLE_ID);
    EXPECT_EQ(s.APPLE_ID.size(), 10u);
    EXPECT_EQ(s.fbID.size(), 15u);
    EXPECT_EQ(s.taptapId.size(), 5u);
    // The compiled-in defaults and the shipped file agree.
    GameSettings defaults;
    EXPECT_EQ(defaults.SCORE_SERVER, s.SCORE_SERVER);
    EXPECT_EQ(defaults.AD_SERVER, s.AD_SERVER);
    EXPECT_EQ(defaults.MORE_GAME_URL, s.MORE_GAME_URL);
    EXPECT_EQ(s.SCORE_SERVER, "http://127.0.0.1:7878");
}

TEST_F(ProfileTest, ADamagedSettingsDocumentKeepsTheDefaults) {
    GameSettings d;
    EXPECT_EQ(GameSettings::FromJson("{not json").SCORE_SERVER, d.SCORE_SERVER);
    // Valid JSON with a number where text is expected also leaves the default in place.
    EXPECT_EQ(GameSettings::FromJson(R"({"SCORE_SERVER": 5})").SCORE_SERVER, d.SCORE_SERVER);
    // A proper value does get through, so the two checks above do not pass merely because the key
    // is ignored.
    EXPECT_EQ(GameSettings::FromJson(R"({"SCORE_SERVER": "http://127.0.0.2:9000"})").SCORE_SERVER,
              "http://127.0.0.2:9000");
}

// Stored profiles depend on the salts: the digests of a known gold total and name stay
// these exact values, whatever a settings file says.
TEST_F(ProfileTest, SaltsAreBuiltInAndASettingsFileCannotChangeThem) {
    auto forged = GameSettings::FromJson(
        R"({"nameSalt": "x", "goldSalt": "", "scoreSalt": "y", "postSalt": "z", "SCORE_SERVER": "http://127.0.0.1:7878"})");
    EXPECT_EQ(forged.SCORE_SERVER, GameSettings{}.SCORE_SERVER);
    Launch();
    Sys::SaveCoin(1234);
    EXPECT_EQ(Prefs::GetString("SystemHash2"), g::utils::Md5Hex("1234Tw#goldSalt:dungeon-gold-ledger/7f3a91c2-5e8b-4d60-b2a4"));
    // The digest input is the best score, the last sent score and the salt, joined without
    // separators: 1234 and 0 give "12340".
    EXPECT_EQ(Prefs::GetString("SystemHash"),
              g::utils::Md5Hex("12340Tw#scoreSalt:sent-and-best/2c9d4e7a-18f3-4b5c-a6e0-9d1f"));
    EXPECT_EQ(Prefs::GetString("PlayerNameHash"), g::utils::Md5Hex("PlayerTw#nameSalt-2026!q7"));
    EXPECT_EQ(std::string(build_salts::kPostSalt), "Tw#postSalt:leaderboard-upload/a83f5c1e-77b2d9");
}

TEST_F(ProfileTest, TheAssetsCarryNoSalt) {
    const std::string salts[] = {build_salts::kNameSalt, build_salts::kGoldSalt, build_salts::kScoreSalt,
                                 build_salts::kPostSalt};
    int files = 0;
    for (const char* root : {TW_SOURCE_ASSETS, TW_BUILD_ASSETS}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ++files;
            for (const auto& salt : salts) EXPECT_EQ(bytes.find(salt), std::string::npos) << entry.path();
            // Catches a settings key ending in Salt even if its value is none of the four built
            // in.
            EXPECT_EQ(bytes.find("Salt\""), std::string::npos) << entry.path();
        }
    }
    // With empty folders the loops would check nothing and still pass.
    EXPECT_GT(files, 1);
}

TEST_F(ProfileTest, LocalDataPathByPlatform) {
    std::string desktop = Globals::GetLocalDataPath();
    EXPECT_EQ(desktop, eng::Application::dataPath() + "/../../tarnwhistle.data/");
    EXPECT_TRUE(std::filesystem::is_directory(desktop));
    EXPECT_EQ(Globals::GetLocalDataPath(), desktop);
    // app/Data/../../ lands back in the data folder.
    EXPECT_TRUE(std::filesystem::equivalent(desktop, dir.path() + "/tarnwhistle.data"));

    eng::Application::SetPlatform(eng::RuntimePlatform::Android);
    EXPECT_EQ(Globals::GetLocalDataPath(), eng::Application::persistentDataPath() + "/tarnwhistle.data/");
    eng::Application::SetPlatform(eng::RuntimePlatform::WP8Player);
    EXPECT_EQ(Globals::GetLocalDataPath(), eng::Application::persistentDataPath() + "/Documents/");
    // The platform is a static setting, so it is put back for the tests that follow.
    eng::Application::SetPlatform(eng::RuntimePlatform::Desktop);
}

}  // namespace
