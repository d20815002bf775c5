// The service addresses: the settings' by default, one base for all with --server.
#include <gtest/gtest.h>

#include "platform/GameSettings.h"
#include "game/Globals.h"
#include "game/ServiceUrls.h"

namespace {

// Sets one server base and checks that the score, ad and more-games addresses all move to it, then
// sets the base again and expects the addresses held by GameSettings. The base is shared state
// that Globals' fields read too, so the order of the calls matters.
TEST(ServiceUrls, OneBaseForEveryServiceAndBackToTheSettings) {
    // The trailing slash is dropped before the paths are joined on: AD_SERVER reads back without
    // it.
    ServiceUrls::SetServerBase("http://127.0.0.1:9000/");
    EXPECT_EQ(ServiceUrls::ShowUserStats(), "http://127.0.0.1:9000/score/showuserstats.php");
    EXPECT_EQ(ServiceUrls::AddUserStats(), "http://127.0.0.1:9000/score/adduserstats.php");
    EXPECT_EQ(ServiceUrls::AdShow(), "http://127.0.0.1:9000/ad/show.php");
    EXPECT_EQ(ServiceUrls::MoreGameUrl(), "http://127.0.0.1:9000/moregame/games.json");
    EXPECT_EQ(ServiceUrls::MoreGameMd5Url(), "http://127.0.0.1:9000/moregame/games.md5");
    // Globals' fields read the same addresses.
    EXPECT_EQ(Globals::ShowUserStats, ServiceUrls::ShowUserStats());
    EXPECT_EQ(Globals::AD_SERVER, "http://127.0.0.1:9000");
    ServiceUrls::SetServerBase("");
    const auto& s = GameSettings::Get();
    EXPECT_EQ(ServiceUrls::AddUserStats(), s.SCORE_SERVER + "/score/adduserstats.php");
    EXPECT_EQ(ServiceUrls::MoreGameMd5Url(), s.MORE_GAME_MD5_URL);
    EXPECT_EQ(Globals::SCORE_SERVER, "http://127.0.0.1:7878");
}

TEST(ServiceUrls, WhichBasesTheCommandLineTakes) {
    for (const char* good : {"http://127.0.0.1:7878", "https://scores.example:443", "http://[::1]:7878"})
        EXPECT_TRUE(ServiceUrls::IsServerBase(good)) << good;
    // Service paths are appended to the base, so a query is refused along with a missing host, a
    // space or another scheme.
    for (const char* bad : {"", "127.0.0.1:7878", "ftp://x", "file:///etc", "http://", "http:///x", "http://a b",
                            "http://h/?q"})
        EXPECT_FALSE(ServiceUrls::IsServerBase(bad)) << bad;
}

}  // namespace
