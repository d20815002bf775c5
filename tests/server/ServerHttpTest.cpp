// tarnwhistle-server through real HTTP on 127.0.0.1: uploads, boards, ads, the catalogue.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ScoreStore.h"
#include "engine/net/Url.h"
#include "game/ServiceUrls.h"
#include "profile/ScoreProtocol.h"
#include "support/ServerProcess.h"
#include "support/TestEngine.h"
#include "util/Md5Hex.h"
#include "util/ScoreWire.h"

namespace {

using testing_support::ServerProcess;
using g::utils::Md5Hex;
namespace fs = std::filesystem;
namespace wire = g::utils::score_wire;

// Milliseconds since the Unix epoch from the system clock, the same scale as the upload times
// handed to ScoreStore::AddUpload, so a test can place rows a chosen number of days back.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Each test talks to a real server process with its own temporary folder for the database and the
// data files. The folder is declared before the server and the client, so it is destroyed after
// them and the paths they were given outlive both.
class ServerHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Made before the server starts, and needed by Write, which opens files but creates no
        // folders.
        fs::create_directories(dir.path() + "/data/moregame/icons");
        Start();
    }
    // Also used to start again after server->Stop(), on the same database and data folder. The
    // assignment builds the new process before it destroys the old object, so a test stops the old
    // server first to keep two of them off one database. A failed ASSERT here returns from Start
    // alone, not from the calling test.
    void Start() {
        server = std::make_unique<ServerProcess>(db(), dir.path() + "/data");
        ASSERT_GT(server->port(), 0);
        // The port comes from the process just started, so a client made for an earlier server
        // can't be reused.
        http = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        http->set_read_timeout(10, 0);
        http->set_url_encode(false);  // send each address exactly as the game builds it
    }
    // The same spec goes to the server process and to ScoreStore::Open, which is how a test can
    // put rows into the server's own database.
    std::string db() const { return "sqlite:" + dir.path() + "/scores.db"; }
    // status and body of a GET
    std::pair<int, std::string> Get(const std::string& target) {
        auto r = http->Get(target.c_str());
        // No reply at all becomes status 0, which fails the checks for 200 as well as those for
        // 400 and above.
        if (!r) return {0, ""};
        return {r->status, r->body};
    }
    // The upload exactly as the game builds it; an empty hash is its digest.
    std::string UploadUrl(const std::string& name, const std::string& score, const std::string& device,
                          std::string hash = "") {
        // The score is text, not a number, so that malformed ones such as "1e3" or "05" can be
        // sent. The digest is taken over these same fields, so a bad field still carries a
        // matching hash and has to be refused for itself.
        const wire::Upload u{"Tarnwhistle", name, score, "1.0", device};
        return std::string(wire::kUploadPath) + "?" +
               wire::UploadQuery(u, eng::Url::Escape, hash.empty() ? wire::UploadDigest(u) : hash);
    }
    std::pair<int, std::string> Upload(const std::string& name, int score, const std::string& device) {
        return Get(UploadUrl(name, std::to_string(score), device));
    }
    // Drops the status; an error shows up as a body that differs from the expected board.
    std::string Board(const std::string& period) {
        return Get("/score/showuserstats.php?game=Tarnwhistle&period=" + period).second;
    }
    void Write(const std::string& rel, const std::string& bytes) {
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before the next request. An existing file is replaced, and binary mode keeps the
        // bytes as given.
        std::ofstream(dir.path() + "/data/" + rel, std::ios::binary) << bytes;
    }

    testing_support::TempFolder dir;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<httplib::Client> http;
};

TEST_F(ServerHttpTest, TheTableFormatBestFirstOneLinePerPlayer) {
    // A board without scores is the bare prefix, with no line after it.
    EXPECT_EQ(Board("alltime"), "true01");
    EXPECT_EQ(Upload("Ann Lee", 300, "dev-a"), (std::pair<int, std::string>{200, "true01"}));
    EXPECT_EQ(Upload("Bob", 500, "dev-b").second, "true01");
    EXPECT_EQ(Upload("Ann Lee", 900, "dev-a").second, "true01");
    EXPECT_EQ(Upload("Ann Lee", 100, "dev-a").second, "true01");
    EXPECT_EQ(Upload("Zoë", 500, "dev-c").second, "true01");
    // Ann Lee sent 300, 900 and 100 and keeps 900. Bob and Zoë tie at 500, and Bob uploaded first.
    // Lines are separated by a line feed, with none after the last.
    const std::string expected = "true01Ann Lee#900\nBob#500\nZoë#500";
    EXPECT_EQ(Board("alltime"), expected);
    EXPECT_EQ(Board("today"), expected);
    EXPECT_EQ(Board("last30days"), expected);
    EXPECT_EQ(Board("month"), expected);
}

// One upload written out byte for byte, its hash worked out apart from this code (the MD5
// of "Zoë Ann", "4321", config/salts.cmake's post salt, "1.0" and "dev-fixed"): the game
// sends exactly this address and the server takes it.
TEST_F(ServerHttpTest, AKnownUploadIsTheGamesAddressByteForByteAndTheServerTakesIt) {
    const std::string target =
        "/score/adduserstats.php?game=Tarnwhistle&name=Zo%c3%ab+Ann&score=4321&ver=1.0&device=dev-fixed"
        "&hash=c4fcbbab4d2e8a7bbccd898fe2f21df9";
    // This setting does not belong to the fixture, so it is put back to empty below. The check in
    // between is an EXPECT, which lets the test go on to that reset even when it fails.
    ServiceUrls::SetServerBase(server->base());
    EXPECT_EQ(ScoreProtocol::UploadUrl(ServiceUrls::AddUserStats(), "Tarnwhistle", "Zoë Ann", 4321, "1.0", "dev-fixed"),
              server->base() + target);
    ServiceUrls::SetServerBase("");
    EXPECT_EQ(UploadUrl("Zoë Ann", "4321", "dev-fixed"), target) << "the other tests' uploads are the game's";
    EXPECT_EQ(Get(target), (std::pair<int, std::string>{200, "true01"}));
    EXPECT_EQ(Board("alltime"), "true01Zoë Ann#4321");
}

TEST_F(ServerHttpTest, TheRankOfAPlayerIsTrue01ThenRankAndBestOrNothing) {
    ASSERT_EQ(Upload("Ann", 900, "dev-a").second, "true01");
    ASSERT_EQ(Upload("Bob", 500, "dev-b").second, "true01");
    ASSERT_EQ(Upload("Zoë Ann", 700, "dev-z").second, "true01");
    auto rank = [&](const std::string& period, const std::string& name, const std::string& device) {
        // The client sends addresses unchanged, so the space and the ë in a name have to be
        // escaped here. The device ids used are plain ASCII and go in as they are.
        return Get("/score/rank.php?game=Tarnwhistle&period=" + period + "&name=" + eng::Url::Escape(name) +
                   "&device=" + device);
    };
    using Reply = std::pair<int, std::string>;
    for (const char* period : {"today", "last30days", "month", "alltime"}) {
        // The reply is the prefix "true01" directly followed by rank, # and best score: 700 stands
        // behind Ann's 900, hence "2#700".
        EXPECT_EQ(rank(period, "Zoë Ann", "dev-z"), (Reply{200, "true012#700"})) << period;
        EXPECT_EQ(rank(period, "Bob", "dev-b"), (Reply{200, "true013#500"})) << period;
        EXPECT_EQ(rank(period, "Bob", "dev-a"), (Reply{200, "true01"})) << period << ": no score there";
    }
    // An unknown period is a bad request, while an unknown game is not found.
    EXPECT_EQ(rank("week", "Bob", "dev-b").first, 400);
    EXPECT_EQ(Get("/score/rank.php?game=Nope&period=today&name=Bob&device=dev-b").first, 404);
    EXPECT_EQ(Get("/score/rank.php?game=Tarnwhistle&period=today").second, "true01") << "no player, no rank";
}

TEST_F(ServerHttpTest, BadUploadsAreRefusedWithFalseAnd4xx) {
    // Each case on its own device, so the flood limit stays out of the way.
    struct Case {
        const char* what;
        // The hash column also takes two markers, UPPER and OTHER, which the loop turns into real
        // digests, because a digest depends on the device chosen there.
        std::string name, score, hash;  // an empty hash is the right one
        int status;
    } cases[] = {
        {"wrong hash", "Ann", "10", std::string(32, 'a'), 403},
        {"upper-case hash", "Ann", "10", "UPPER", 403},
        {"hash of another score", "Ann", "10", "OTHER", 403},
        {"empty name", "", "10", "", 400},
        {"name with #", "a#b", "10", "", 400},
        {"name with a line feed", "a\nb", "10", "", 400},
        {"name with a carriage return", "a\rb", "10", "", 400},
        {"name with a control byte", std::string("a\x01", 2), "10", "", 400},
        {"name with DEL", "a\x7f", "10", "", 400},
        {"name with a C1 control", "a\xc2\x85", "10", "", 400},
        {"name with a line separator", "a\xe2\x80\xa8", "10", "", 400},
        {"name not UTF-8", "a\xff", "10", "", 400},
        {"overlong UTF-8", "\xc0\xaf", "10", "", 400},
        {"a surrogate in UTF-8", "\xed\xa0\x80", "10", "", 400},
        {"16 units", "abcdefghijklmnop", "10", "", 400},
        {"8 emoji are 16 units", "😀😀😀😀😀😀😀😀", "10", "", 400},
        {"negative score", "Ann", "-1", "", 400},
        {"score too large", "Ann", "2147483648", "", 400},
        {"score with a sign", "Ann", "+5", "", 400},
        {"score with a leading zero", "Ann", "05", "", 400},
        {"score not a number", "Ann", "1e3", "", 400},
        {"no score", "Ann", "", "", 400},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string device = "bad" + std::to_string(++n);
        std::string hash = c.hash;
        // The correct digest in capitals, so the letter case is the one thing wrong with it.
        if (hash == "UPPER") {
            hash = wire::UploadDigest({"Tarnwhistle", c.name, c.score, "1.0", device});
            // The cast matters because toupper is undefined for negative char values.
            for (auto& ch : hash) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        // Signs score 11 while the request carries 10. It tests c.hash, as the local hash may have
        // been rewritten just above.
        if (c.hash == "OTHER") hash = wire::UploadDigest({"Tarnwhistle", c.name, "11", "1.0", device});
        auto [status, body] = Get(UploadUrl(c.name, c.score, device, hash));
        EXPECT_EQ(status, c.status) << c.what;
        // rfind from position 0 asks whether the body starts with "false"; text may follow it.
        EXPECT_EQ(body.rfind("false", 0), 0u) << c.what << ": " << body;
    }
    // An unknown game, no device, a broken escape, no version; each signed as far as it goes.
    for (const std::string& raw : std::vector<std::string>{
             wire::UploadQuery({"Other", "a", "1", "1.0", "x1"}, eng::Url::Escape),
             "game=Tarnwhistle&name=a&score=1&ver=1.0&hash=" + wire::UploadDigest({"Tarnwhistle", "a", "1", "1.0", ""}),
             std::string("game=Tarnwhistle&name=%zz&score=1&ver=1.0&device=x3&hash=0"),
             "game=Tarnwhistle&name=a&score=1&device=x4&hash=" + wire::UploadDigest({"Tarnwhistle", "a", "1", "", "x4"})}) {
        auto [status, body] = Get(std::string(wire::kUploadPath) + "?" + raw);
        // Any 4xx will do here; the exact status is left open for these malformed requests.
        EXPECT_GE(status, 400) << raw;
        EXPECT_LT(status, 500) << raw;
        EXPECT_EQ(body.rfind("false", 0), 0u) << raw;
    }
    // The refused uploads must leave no row behind, not merely get an error reply.
    EXPECT_EQ(Board("alltime"), "true01");
    // The longest names that fit: 15 units, and 7 emoji plus one letter.
    EXPECT_EQ(Upload("abcdefghijklmno", 1, "ok1").second, "true01");
    // Length counts UTF-16 units: seven emoji at two each plus one letter make 15, while the eight
    // emoji refused above make 16.
    EXPECT_EQ(Upload("😀😀😀😀😀😀😀x", 2, "ok2").second, "true01");
    // The largest score accepted, 2^31 - 1; the table above refuses the number one higher.
    EXPECT_EQ(Upload("Max", 2147483647, "ok3").second, "true01");
    EXPECT_EQ(Upload("Zero", 0, "ok4").second, "true01");
    EXPECT_EQ(Board("alltime"), "true01Max#2147483647\n😀😀😀😀😀😀😀x#2\nabcdefghijklmno#1\nZero#0");
}

TEST_F(ServerHttpTest, TheEleventhUploadInAMinuteIsRefused) {
    // Scores 0 to 9 use up the device's ten uploads for the minute.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Upload("Ann", i, "flood").first, 200) << i;
    auto [status, body] = Get(UploadUrl("Ann", "99", "flood"));
    EXPECT_EQ(status, 429);
    EXPECT_EQ(body.rfind("false", 0), 0u);
    // Another device from the same address is counted apart.
    EXPECT_EQ(Upload("Bob", 5, "other").first, 200);
    // Ann stays at 9, the best of the ten accepted, so the refused 99 was not stored.
    EXPECT_EQ(Board("alltime"), "true01Ann#9\nBob#5");
}

TEST_F(ServerHttpTest, UnknownGamesAndPeriodsAreNotTrue01) {
    // Besides unknown values, these cover a missing period, a missing game and a period in the
    // wrong letter case.
    for (const char* q : {"game=Other&period=today", "game=Tarnwhistle&period=week", "game=Tarnwhistle",
                          "period=today", "game=Tarnwhistle&period=TODAY"}) {
        auto [status, body] = Get(std::string("/score/showuserstats.php?") + q);
        EXPECT_NE(body.rfind("true01", 0), 0u) << q;
        EXPECT_GE(status, 400) << q;
    }
}

TEST_F(ServerHttpTest, PeriodsFromRowsPutInThroughTheStorage) {
    // The server is stopped before the file is opened here, and the block closes the store again
    // before Start, so the two never hold the database together.
    server->Stop();
    {
        auto store = server::ScoreStore::Open(db());
        const std::int64_t now = NowMs();
        // The LL suffix is needed: 45 days are 3,888,000,000 ms, more than a 32-bit int holds.
        store->AddUpload("Tarnwhistle", "Old", "d1", 900, now - 45LL * 86400000);
        store->AddUpload("Tarnwhistle", "Week", "d2", 500, now - 7LL * 86400000);
        // A day and a minute back is always before the current UTC day, whatever the time of the
        // run, and well inside 30 days.
        store->AddUpload("Tarnwhistle", "Yday", "d3", 400, now - 86400000 - 60000);
    }
    Start();
    EXPECT_EQ(Upload("Now", 100, "d4").second, "true01");
    EXPECT_EQ(Board("today"), "true01Now#100");
    EXPECT_EQ(Board("last30days"), "true01Week#500\nYday#400\nNow#100");
    // The two period names must give the same answer.
    EXPECT_EQ(Board("month"), Board("last30days"));
    EXPECT_EQ(Board("alltime"), "true01Old#900\nWeek#500\nYday#400\nNow#100");
}

TEST_F(ServerHttpTest, DataIsKeptAcrossARestartAndTheStopIsClean) {
    EXPECT_EQ(Upload("Keep", 321, "d1").second, "true01");
    // Stop returns the process's exit status, 0 for a clean end.
    EXPECT_EQ(server->Stop(), 0);
    Start();
    EXPECT_EQ(Board("alltime"), "true01Keep#321");
}

TEST_F(ServerHttpTest, TheAdConfiguration) {
    // parse throws on a body that is not JSON, which fails the test, so error answers must be JSON
    // too.
    auto ad = [&](const std::string& game) { return nlohmann::json::parse(Get("/ad/show.php?game=" + game + "&ver=1.0.1").second); };
    auto d = ad("Tarnwhistle");
    EXPECT_EQ(d["code"], 0);
    // These are the values served while the data folder holds no ad.json.
    EXPECT_EQ(d["data"]["showAdBar"], 85);
    EXPECT_EQ(d["data"]["showInterstitial"], 101);
    EXPECT_EQ(d["data"]["noAdCount"], 3);
    // Written while the server runs; the next request must already show it, without a restart.
    Write("ad.json", R"({"showAdBar": 0, "showInterstitial": 50, "noAdCount": 7})");
    d = ad("Tarnwhistle");
    EXPECT_EQ(d["code"], 0);
    // Compared as parsed JSON, so key order and spacing don't matter.
    EXPECT_EQ(d["data"], nlohmann::json::parse(R"({"showAdBar": 0, "showInterstitial": 50, "noAdCount": 7})"));
    EXPECT_EQ(ad("Other")["code"], 1);
    // A value of the wrong type must give an error code, not fall back to the defaults.
    Write("ad.json", R"({"showAdBar": "lots"})");
    EXPECT_NE(ad("Tarnwhistle")["code"], 0);
}

TEST_F(ServerHttpTest, TheCatalogueItsDigestFollowingItAndIcons) {
    EXPECT_EQ(Get("/moregame/games.json").first, 404);
    EXPECT_EQ(Get("/moregame/games.md5").first, 404);
    const std::string first = R"([{"id":"a","status":"1"}])";
    Write("moregame/games.json", first);
    EXPECT_EQ(Get("/moregame/games.json"), (std::pair<int, std::string>{200, first}));
    // The body is the bare hex digest of the file's bytes, with no line feed.
    EXPECT_EQ(Get("/moregame/games.md5"), (std::pair<int, std::string>{200, Md5Hex(first)}));
    // Exactly as long as the first catalogue, so a digest kept for an unchanged file size would be
    // stale here.
    const std::string second = R"([{"id":"b","status":"0"}])";
    Write("moregame/games.json", second);
    EXPECT_EQ(Get("/moregame/games.md5").second, Md5Hex(second));
    Write("moregame/icons/b.png", "PNGBYTES");
    EXPECT_EQ(Get("/moregame/icons/b.png"), (std::pair<int, std::string>{200, "PNGBYTES"}));
}

TEST_F(ServerHttpTest, PathEscapesAreRefused) {
    // Lies in the data folder but outside moregame, the part that is served.
    Write("secret.txt", "SECRET");
    Write("ad.json", "{}");
    // The link's own path has an ordinary icon name and no dots to climb with; just its
    // destination is outside. The second link does the same with a folder.
    fs::create_symlink(dir.path() + "/data/secret.txt", dir.path() + "/data/moregame/icons/link.png");
    fs::create_symlink(dir.path() + "/data", dir.path() + "/data/moregame/icons/up");
    // The client leaves these unencoded, so each %2e, %2f, %5c and %00 reaches the server as
    // written.
    for (const char* target : {"/moregame/../secret.txt", "/moregame/%2e%2e/secret.txt", "/moregame/icons/../../secret.txt",
                               "/moregame/icons/%2e%2e%2f%2e%2e%2fsecret.txt", "/moregame/icons/..%2f..%2fsecret.txt",
                               "/moregame/icons/link.png", "/moregame/icons/up/secret.txt", "/moregame/icons/%2fetc%2fpasswd",
                               "/moregame/icons/..", "/moregame/icons/.hidden", "/moregame/icons/a%00b.png",
                               "/moregame/icons/..%5c..%5csecret.txt", "/moregame/ad.json"}) {
        auto [status, body] = Get(target);
        EXPECT_GE(status, 400) << target;
        // Checked besides the status, as an error reply could still carry the file's text.
        EXPECT_EQ(body.find("SECRET"), std::string::npos) << target;
    }
}

TEST_F(ServerHttpTest, HealthAndOtherMethods) {
    EXPECT_EQ(Get("/health"), (std::pair<int, std::string>{200, "ok\n"}));
    auto post = http->Post("/score/adduserstats.php", "x", "text/plain");
    // The result must hold a response before its status can be read.
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
}

}  // namespace
