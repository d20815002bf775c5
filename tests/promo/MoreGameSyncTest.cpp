// The catalogue check and loader against our server on 127.0.0.1: first and second start,
// offline with and without a cache, an empty or broken catalogue, empty addresses.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "promo/CacheFolder.h"
#include "promo/IconFiles.h"
#include "promo/PromoNetSupport.h"
#include "util/Md5Hex.h"

namespace {

using promo_test::GameJson;
using testing_support::ServerProcess;
using testing_support::TempFolder;

// Tests compare the cached file and its digest with this exact text, so a changed byte here
// changes both. The order matters too: Emberfall is entry 0 and Saltmarsh entry 1.
const std::string kTwoGames = "[" + GameJson("emberfall", "Emberfall", "http://x/e.png") + "," +
                              GameJson("saltmarsh", "Saltmarsh", "http://x/s.png") + "]";

// A test fills serverDir, starts the server, calls Launch and then runs frames until a log line or
// the button reports the outcome. State in memory is replaced at each Launch while the data folder
// stays, so a second Launch in one test acts as a second start that finds the first one's cache.
class MoreGameSyncTest : public promo_test::PromoNetTest {
protected:
    // A launch: the checker and the loader with its (hidden) button, against `base`.
    void Launch(const std::string& base) {
        // An empty base must give two empty addresses; appending the path to it would give
        // "/moregame/games.json", which is not the empty case.
        Launch(base.empty() ? "" : base + "/moregame/games.json", base.empty() ? "" : base + "/moregame/games.md5");
    }
    // The order counts. The new engine comes first because the objects are created in its scene,
    // then the static state of checker and loader is reset, and the scene starts last, once the
    // loader knows its button.
    void Launch(const std::string& catalogue, const std::string& digest) {
        NewEngine();
        MoreGameChecker::ResetForTests(catalogue, digest);
        MoreGameLoader::GameList.reset();
        // CheckEnded searches the whole log, so a line left from an earlier launch would end the
        // wait at once.
        eng::Log::Clear();
        scene().CreateObject("MoreGameChecker")->AddComponent<MoreGameChecker>();
        button = scene().CreateObject("MoreGameButton");
        // The button starts hidden, so finding it active later shows that the loader turned it on.
        button->SetActive(false);
        loader = scene().CreateObject("Menu")->AddComponent<MoreGameLoader>();
        loader->m_MoreGameBtn = button;
        engine().StartScene();
    }
    // True for any of the four ways a check can end: downloaded, digest failed, digest unchanged,
    // catalogue failed. Callers therefore look at the log or HasGames afterwards to learn which
    // one it was. False means the frame limit ran out first.
    bool CheckEnded() {
        return FramesUntil([] {
            return eng::Log::Contains("MoreGame check done!") || eng::Log::Contains("check md5 failed: ") ||
                   eng::Log::Contains("allreay the latest!") || eng::Log::Contains("catalogue download failed");
        });
    }
    // Seconds of game time from the check's end until the button shows (or `limit`).
    float SecondsUntilButton(float limit = 10) {
        // The clock starts at this call, so call it straight after CheckEnded. The result is also
        // returned when the limit runs out, so it does not prove that the button is visible;
        // callers check activeSelf themselves.
        const float from = eng::Time::realtimeSinceStartup();
        while (!button->activeSelf() && eng::Time::realtimeSinceStartup() - from < limit) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return eng::Time::realtimeSinceStartup() - from;
    }
    std::string Cached(const char* name) { return CacheFolder::Read(CacheFolderPath() + name).value_or("<none>"); }

    // The server's files live apart from dataFolder(), which is why the first test can count the
    // files there and expect just the two cached ones.
    TempFolder serverDir;
    // Both pointers belong to the latest Launch. NewEngine destroys the engine they came from, and
    // StopServer calls it when a server runs, so use them again only after the next Launch.
    eng::GameObject* button = nullptr;
    MoreGameLoader* loader = nullptr;
};

TEST_F(MoreGameSyncTest, FirstStartDownloadsBothFilesAndShowsTheButtonWithinThreeSeconds) {
    promo_test::WriteCatalogue(serverDir.path(), kTwoGames);
    ServerProcess& server = StartServer(serverDir.path());
    ASSERT_NE(server.port(), 0);
    Launch(server.base());
    ASSERT_TRUE(CheckEnded());
    EXPECT_TRUE(eng::Log::Contains("MoreGame check done!"));
    EXPECT_TRUE(MoreGameChecker::HasGames);
    EXPECT_EQ(Cached("games.json"), kTwoGames);
    EXPECT_EQ(Cached("games.md5"), g::utils::Md5Hex(kTwoGames));
    // The loader looks every 3 s of real time; one look and a file read at most.
    EXPECT_LE(SecondsUntilButton(), MoreGameLoader::kPollSeconds + 0.1f);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_TRUE(eng::Log::Contains("Load MoreGame Done!"));
    ASSERT_TRUE(MoreGameLoader::GameList);
    ASSERT_EQ(MoreGameLoader::GameList->size(), 2u);
    EXPECT_EQ((*MoreGameLoader::GameList)[1].at("title_en"), "Saltmarsh");
    // Nothing but the two files, all inside the cache folder.
    size_t files = 0;
    // is_regular_file() adds 1 for a file and 0 for a folder, so the folders leading to the cache
    // do not count.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dataFolder())) files += e.is_regular_file();
    EXPECT_EQ(files, 2u) << "the preferences are written at the end of a frame that changed them; none did";
}

// Three launches share one data folder: the first fills the cache, the second finds the digest
// unchanged, and the third has no server.
TEST_F(MoreGameSyncTest, SecondStartWithTheSameDigestDownloadsOnlyTheDigestAndOfflineUsesTheCache) {
    promo_test::WriteCatalogue(serverDir.path(), kTwoGames);
    ServerProcess& server = StartServer(serverDir.path());
    ASSERT_NE(server.port(), 0);
    Launch(server.base());
    ASSERT_TRUE(CheckEnded());
    ASSERT_EQ(Cached("games.json"), kTwoGames);

    // The cached catalogue is edited behind the digest's back: a download would undo it.
    const std::string edited = "[" + GameJson("cachedonly", "Cached Only", "http://x/c.png") + "]";
    // The temporary stream closes at the end of this statement, so the edit is on disk before the
    // next launch reads it. games.md5 keeps the digest of kTwoGames, which still equals the
    // server's.
    std::ofstream(CacheFolderPath() + "games.json", std::ios::binary) << edited;
    Launch(server.base());
    ASSERT_TRUE(CheckEnded());
    // The text is matched letter for letter, so its spelling must follow the message the checker
    // logs.
    EXPECT_TRUE(eng::Log::Contains("allreay the latest! No need to update!"));
    EXPECT_FALSE(eng::Log::Contains("MoreGame check done!"));
    EXPECT_EQ(Cached("games.json"), edited);
    SecondsUntilButton();
    EXPECT_TRUE(button->activeSelf());
    // One entry proves the list came from the edited cache; the server's catalogue has two.
    ASSERT_TRUE(MoreGameLoader::GameList && MoreGameLoader::GameList->size() == 1u);
    EXPECT_EQ((*MoreGameLoader::GameList)[0].at("id"), "cachedonly");

    // Offline: the digest fails, the cached catalogue still serves.
    const std::string base = server.base();
    // This destroys the object behind `server`, so its address had to be copied beforehand. It
    // also replaces the engine, and with it the client's open connections.
    StopServer();
    Launch(base);
    ASSERT_TRUE(CheckEnded());
    EXPECT_TRUE(eng::Log::Contains("check md5 failed: "));
    // HasGames tells that a catalogue can be used, not that this check succeeded: it is true here
    // although the digest request failed.
    EXPECT_TRUE(MoreGameChecker::HasGames);
    SecondsUntilButton();
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(Cached("games.json"), edited);
}

// A new digest whose catalogue cannot be had: the cached catalogue still serves, and its old
// digest stays, so the next start asks again.
TEST_F(MoreGameSyncTest, ANewDigestWhoseCatalogueFailsKeepsTheCacheAndItsDigest) {
    promo_test::WriteCatalogue(serverDir.path(), kTwoGames);
    ServerProcess& server = StartServer(serverDir.path());
    ASSERT_NE(server.port(), 0);
    Launch(server.base());
    ASSERT_TRUE(CheckEnded());
    ASSERT_EQ(Cached("games.md5"), g::utils::Md5Hex(kTwoGames));

    const std::string changed = "[" + GameJson("newcomer", "Newcomer", "http://x/n.png") + "]";
    // The server keeps running and now offers another catalogue with another digest, so the cached
    // digest no longer matches.
    promo_test::WriteCatalogue(serverDir.path(), changed);
    // The digest from the server, the catalogue from nowhere.
    Launch("http://127.0.0.1:" + std::to_string(testing_support::ClosedPort()) + "/moregame/games.json",
           server.base() + "/moregame/games.md5");
    // This waits for one particular end. CheckEnded would also accept a failed digest, which would
    // leave the case untested.
    ASSERT_TRUE(FramesUntil([] { return eng::Log::Contains("catalogue download failed"); }));
    EXPECT_EQ(Cached("games.json"), kTwoGames);
    EXPECT_EQ(Cached("games.md5"), g::utils::Md5Hex(kTwoGames)) << "a digest kept for a catalogue never had";
    SecondsUntilButton();
    EXPECT_TRUE(button->activeSelf());
    ASSERT_TRUE(MoreGameLoader::GameList);
    EXPECT_EQ(MoreGameLoader::GameList->size(), 2u);
}

TEST_F(MoreGameSyncTest, FirstStartOfflineKeepsLookingEveryThreeSecondsAndNeverShowsTheButton) {
    Launch("http://127.0.0.1:" + std::to_string(testing_support::ClosedPort()));
    ASSERT_TRUE(CheckEnded());
    EXPECT_TRUE(eng::Log::Contains("check md5 failed: "));
    EXPECT_FALSE(MoreGameChecker::HasGames);
    // Ten seconds leave room for three looks 3 s apart. If the clock then reads 10, startTime must
    // lie above 10 - 3 - 0.05 = 6.95.
    const float start = eng::Time::realtimeSinceStartup();
    while (eng::Time::realtimeSinceStartup() - start < 10) Frames(1);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_TRUE(loader->needUpdate) << "still looking";
    // Each look moves the mark to its own time: the last one lies within 3 s of now.
    EXPECT_GT(loader->startTime, eng::Time::realtimeSinceStartup() - MoreGameLoader::kPollSeconds - 0.05f);
    EXPECT_FALSE(std::filesystem::exists(CacheFolderPath() + "games.json"));
}

TEST_F(MoreGameSyncTest, EmptyAndBrokenCataloguesLeaveTheButtonHidden) {
    // In order: a valid list without entries, bytes that are not JSON, an object where a list
    // belongs, and a list whose entry holds a number as a value.
    const std::string cases[] = {"[]", "\x89PNG garbage \x01\x02", R"({"id":"not a list"})",
                                 R"([{"id":"x","status":7}])"};
    // The cache carries over from round to round, but the catalogues differ and so do their
    // digests, so each round downloads its own.
    for (const std::string& catalogue : cases) {
        promo_test::WriteCatalogue(serverDir.path(), catalogue);
        ServerProcess& server = StartServer(serverDir.path());
        ASSERT_NE(server.port(), 0);
        Launch(server.base());
        ASSERT_TRUE(CheckEnded()) << catalogue;
        ASSERT_TRUE(MoreGameChecker::HasGames) << catalogue;
        // A list that is present but empty means the loader has read the file. Without this wait
        // the button would be hidden merely because nobody had looked yet.
        ASSERT_TRUE(FramesUntil([] { return MoreGameLoader::GameList.has_value(); })) << catalogue;
        Frames(5);
        EXPECT_TRUE(MoreGameLoader::GameList->empty()) << catalogue;
        EXPECT_FALSE(eng::Log::Contains("Load MoreGame Done!")) << catalogue;
        EXPECT_FALSE(button->activeSelf()) << catalogue;
    }
}

TEST_F(MoreGameSyncTest, EmptyAddressesFailAtOnceAndAFailedCatalogueWritesNothing) {
    Launch("");
    // Five frames are enough because an empty address must fail without waiting for the network.
    ASSERT_TRUE(FramesUntil([] { return eng::Log::Contains("check md5 failed: "); }, 5));
    EXPECT_FALSE(MoreGameChecker::HasGames);

    // The digest answers, the catalogue's address does not: neither file is written.
    promo_test::WriteCatalogue(serverDir.path(), kTwoGames);
    ServerProcess& server = StartServer(serverDir.path());
    ASSERT_NE(server.port(), 0);
    // Launch's steps are repeated without a loader or button, since this part looks at the
    // checker's result and the cache folder.
    NewEngine();
    MoreGameChecker::ResetForTests(server.base() + "/moregame/missing.json", server.base() + "/moregame/games.md5");
    eng::Log::Clear();
    scene().CreateObject("MoreGameChecker")->AddComponent<MoreGameChecker>();
    engine().StartScene();
    ASSERT_TRUE(CheckEnded());
    EXPECT_TRUE(eng::Log::Contains("catalogue download failed"));
    EXPECT_FALSE(MoreGameChecker::HasGames);
    EXPECT_FALSE(std::filesystem::exists(CacheFolderPath() + "missing.json"));
    EXPECT_FALSE(std::filesystem::exists(CacheFolderPath() + "games.md5"));
}

TEST_F(MoreGameSyncTest, TheLocalPathAsksForACheckFirst) {
    EXPECT_FALSE(MoreGameChecker::GetLocalPath().has_value());
    EXPECT_TRUE(eng::Log::Contains("You need use 'MoreGameChecker' to check first!"));
}

TEST_F(MoreGameSyncTest, ALoaderStartingLaterShowsTheButtonAtOnce) {
    // A list set before the loader starts stands for a check that finished earlier. One entry with
    // one field is enough to make it non-empty.
    MoreGameLoader::GameList = std::vector<GameEntry>{{{"id", "a"}}};
    eng::GameObject* b = scene().CreateObject("MoreGameButton");
    b->SetActive(false);
    auto* l = scene().CreateObject("Menu")->AddComponent<MoreGameLoader>();
    l->m_MoreGameBtn = b;
    engine().StartScene();
    Frames(1);
    EXPECT_TRUE(b->activeSelf());
    // Once the button is shown the loader stops looking.
    EXPECT_FALSE(l->needUpdate);
    EXPECT_EQ(MoreGameLoader::Instance, l);
    // The master switch off: the button stays as it is.
    b->SetActive(false);
    // The list is still filled, so the switch is what keeps ShowButton from showing the button
    // again.
    MoreGameLoader::bSwitch = false;
    l->ShowButton();
    EXPECT_FALSE(b->activeSelf());
}

}  // namespace

namespace {

TEST_F(MoreGameSyncTest, ACacheFolderThatCannotBeMadeLeavesTheButtonHiddenAndTheGameRunning) {
    // A file where the local data folder should be: nothing can be made below it.
    std::filesystem::create_directories(dataFolder() + "/app/Data");
    // The cache path climbs out of app/Data by "../..", so that folder has to exist for the path
    // to lead here. The plain file then takes the name of the folder that should hold moregame/.
    std::ofstream(dataFolder() + "/tarnwhistle.data") << "in the way";
    Launch("http://127.0.0.1:" + std::to_string(testing_support::ClosedPort()));
    // A fixed number of frames, with no wait for a particular end of the check: getting through
    // them is itself part of the test.
    Frames(200);
    EXPECT_TRUE(eng::Log::Contains("more games: no cache folder: "));
    EXPECT_FALSE(MoreGameChecker::HasGames);
    EXPECT_FALSE(button->activeSelf());
}

}  // namespace
