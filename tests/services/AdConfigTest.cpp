// The ad configuration: the reply parser, and the routine against our server and real files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "AdTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/net/HttpClient.h"
#include "engine/sdl/CurlHttpBackend.h"
#include "game/ServiceUrls.h"
#include "services/AdConfigReply.h"
#include "support/ServerProcess.h"

namespace {

using Kind = AdConfigReply::Kind;

// Each row pairs a reply text with the kind the parser must give it. A code other than 0 is
// Refused even when the data is whole (the -3 row), while code 0 with data missing or of the wrong
// type is Broken. Key order and extra keys don't matter. Values must fit a 32-bit int: 2147483647
// passes and 2147483648 does not. 18446744073709551615 would turn into -1 if it were narrowed
// before the range check.
TEST(AdConfigReply, ReadsTheThreeValuesOrRefusesTheWholeReply) {
    struct Case {
        const char* text;
        Kind kind;
        int bar, inter, noAd;
    } cases[] = {
        {R"({"code":0,"data":{"showAdBar":0,"showInterstitial":50,"noAdCount":3}})", Kind::Valid, 0, 50, 3},
        {R"({"data":{"noAdCount":-4,"showInterstitial":-1,"showAdBar":100},"code":0,"extra":true})", Kind::Valid, 100, -1, -4},
        {R"({"code":0,"data":{"showAdBar":2147483647,"showInterstitial":-2147483648,"noAdCount":0}})", Kind::Valid,
         2147483647, -2147483648, 0},
        {R"({"code":1})", Kind::Refused, 0, 0, 0},
        {R"({"code":-3,"data":{"showAdBar":1,"showInterstitial":1,"noAdCount":1}})", Kind::Refused, 0, 0, 0},
        {"", Kind::Broken, 0, 0, 0},
        {"<html>502 Bad Gateway</html>", Kind::Broken, 0, 0, 0},
        {"[0, 50, 3]", Kind::Broken, 0, 0, 0},
        {"\"code\"", Kind::Broken, 0, 0, 0},
        {R"({"code":"0","data":{"showAdBar":0,"showInterstitial":50,"noAdCount":3}})", Kind::Broken, 0, 0, 0},
        {R"({"code":0.0,"data":{"showAdBar":0,"showInterstitial":50,"noAdCount":3}})", Kind::Broken, 0, 0, 0},
        {R"({"code":0})", Kind::Broken, 0, 0, 0},
        {R"({"code":0,"data":[0,50,3]})", Kind::Broken, 0, 0, 0},
        {R"({"code":0,"data":{"showAdBar":10,"showInterstitial":20}})", Kind::Broken, 0, 0, 0},
        {R"({"code":0,"data":{"showAdBar":"10","showInterstitial":20,"noAdCount":3}})", Kind::Broken, 0, 0, 0},
        {R"({"code":0,"data":{"showAdBar":10.5,"showInterstitial":20,"noAdCount":3}})", Kind::Broken, 0, 0, 0},
        {R"({"code":0,"data":{"showAdBar":10,"showInterstitial":2147483648,"noAdCount":3}})", Kind::Broken, 0, 0, 0},
        {R"({"code":0,"data":{"showAdBar":10,"showInterstitial":20,"noAdCount":18446744073709551615}})", Kind::Broken,
         0, 0, 0},
        {R"({"code":0,"data":{"showAdBar":null,"showInterstitial":20,"noAdCount":3}})", Kind::Broken, 0, 0, 0},
        {R"({"code":0,"data":{"showAdBar":1,"showInterstitial":2,"noAdCount":3}} trailing)", Kind::Broken, 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto r = AdConfigReply::Parse(c.text);
        EXPECT_EQ(r.kind, c.kind) << c.text;
        if (c.kind == Kind::Broken) {
            EXPECT_FALSE(r.problem.empty()) << c.text;
        }
        // In the Refused and Broken rows the three zeros are only fillers, so what the parser
        // leaves in its values then is not pinned down.
        if (c.kind != Kind::Valid) continue;
        EXPECT_EQ(r.showAdBar, c.bar) << c.text;
        EXPECT_EQ(r.showInterstitial, c.inter) << c.text;
        EXPECT_EQ(r.noAdCount, c.noAd) << c.text;
    }
}

// The routine as the game runs it: the curl client, a base address, the ad component.
class AdConfigRoutineTest : public adtest::AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        // A new engine has no HTTP client, so Relaunch has to add the same one again.
        engine().AddSystem<eng::HttpClient>(std::make_unique<eng::CurlHttpBackend>());
    }
    // The game goes, and with it its kept-alive connection, so our server stops at once.
    void Disconnect() { engine_.reset(); }
    // A new process on the same device: the preferences stay, the rest starts afresh.
    void Relaunch() {
        // Emptied first because the assignment below would otherwise build the new engine while
        // the old one still lives.
        engine_.reset();
        AdmobScript::ResetStatics();
        // RunAgainst searches the log for an outcome, so a line left from the previous run would
        // end the next one before its routine had done anything.
        eng::Log::Clear();
        engine_ = std::make_unique<eng::Engine>();
        input_ = engine_->AddSystem<eng::InputSystem>();
        engine().AddSystem<eng::HttpClient>(std::make_unique<eng::CurlHttpBackend>());
    }
    void TearDown() override {
        // The base address is static and outlives the fixture; left set, it would carry over into
        // the next test.
        ServiceUrls::SetServerBase("");
        AdTest::TearDown();
    }
    // Starts the component against `base` and runs frames until the routine has ended
    // (it logs its outcome), at most 20 s of wall time.
    bool RunAgainst(const std::string& base) {
        // The address has to be in place before Launch starts the component that asks for it.
        ServiceUrls::SetServerBase(base);
        Launch();
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            // True means that the routine ended, not that it succeeded: three of the four texts
            // are failures, and callers check which one came. The colon in the first keeps it from
            // matching the others. The log is searched before each frame, so an outcome logged
            // during Launch needs no frame at all.
            for (const char* outcome : {"Ad configuration: ", "Ad configuration refused", "Ad configuration reply ignored",
                                        "Ad configuration not received"})
                if (eng::Log::Contains(outcome)) return true;
            Frames(1);
            // The transfer takes wall time, so the loop yields between frames instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    static void Store(int bar, int inter, int noAd) {
        eng::Prefs::SetInt("showAdBar", bar);
        eng::Prefs::SetInt("showInterstitial", inter);
        eng::Prefs::SetInt("noAdCount", noAd);
    }
    // Checks the values the running component uses; ExpectStored checks those kept for the next
    // start. The two can differ, as after a refused reply.
    static void ExpectStatics(int bar, int inter, int noAd, const std::string& what) {
        EXPECT_EQ(AdmobScript::s_showAdBar, bar) << what;
        EXPECT_EQ(AdmobScript::s_showInterstitial, inter) << what;
        EXPECT_EQ(AdmobScript::s_noAdCount, noAd) << what;
    }
    static void ExpectStored(int bar, int inter, int noAd, const std::string& what) {
        // No test expects -99, so a key that was never written fails the comparison instead of
        // passing by its default.
        EXPECT_EQ(eng::Prefs::GetInt("showAdBar", -99), bar) << what;
        EXPECT_EQ(eng::Prefs::GetInt("showInterstitial", -99), inter) << what;
        EXPECT_EQ(eng::Prefs::GetInt("noAdCount", -99), noAd) << what;
    }
};

TEST_F(AdConfigRoutineTest, OurServersReplyIsStoredAndUsedAndLaterOfflineStartsKeepIt) {
    testing_support::TempFolder data;
    std::ofstream(data.path() + "/ad.json") << R"({"showAdBar": 0, "showInterstitial": 50, "noAdCount": 3})";
    {
        testing_support::ServerProcess server("sqlite:" + data.path() + "/s.db", data.path());
        ASSERT_GT(server.port(), 0);
        ASSERT_TRUE(RunAgainst(server.base()));
        ExpectStatics(0, 50, 3, "after the reply");
        ExpectStored(0, 50, 3, "after the reply");
        Disconnect();
    }

    // The next start finds no server: the stored values carry on.
    Relaunch();
    ASSERT_TRUE(RunAgainst("http://127.0.0.1:" + std::to_string(testing_support::ClosedPort())));
    EXPECT_TRUE(eng::Log::Contains("Ad configuration not received"));
    // Relaunch has reset the statics, so these numbers were read back from the preferences the
    // first run wrote.
    ExpectStatics(0, 50, 3, "offline after a reply");
}

TEST_F(AdConfigRoutineTest, WithoutAnAdFileOurServerSendsTheDefaults) {
    testing_support::TempFolder data;
    testing_support::ServerProcess server("sqlite:" + data.path() + "/s.db", data.path());
    ASSERT_GT(server.port(), 0);
    // Differs from the 85 expected below, so that check can't pass on a value that was merely left
    // alone.
    AdmobScript::s_showAdBar = 7;
    ASSERT_TRUE(RunAgainst(server.base()));
    ExpectStatics(85, 101, 3, "server defaults");
    ExpectStored(85, 101, 3, "server defaults");
    Disconnect();
}

TEST_F(AdConfigRoutineTest, ThresholdsOfOurServerTakeEffect) {
    struct Case {
        int bar;
        bool banner;
    } cases[] = {{100, true}, {-1, false}};
    for (const auto& c : cases) {
        testing_support::TempFolder data;
        std::ofstream(data.path() + "/ad.json")
            << R"({"showAdBar": )" << c.bar << R"(, "showInterstitial": 101, "noAdCount": 3})";
        testing_support::ServerProcess server("sqlite:" + data.path() + "/s.db", data.path());
        ASSERT_GT(server.port(), 0);
        // Needed on each pass: Disconnect left no engine after the previous one, and the log still
        // holds that run's outcome.
        Relaunch();
        ASSERT_TRUE(RunAgainst(server.base()));
        EXPECT_EQ(AdmobScript::s_showAdBar, c.bar);
        EXPECT_EQ(ads_->HasBanner(), c.banner) << c.bar;
        // One request could give the right result by luck. Even 200 would miss an independent 1%
        // error rate in about 13% of runs (0.99 to the power 200).
        for (int i = 0; i < 200; ++i) {
            ads_->RequestBanner();
            ASSERT_EQ(ads_->HasBanner(), c.banner) << c.bar;
        }
        // Has to come before the pass ends, where the server is destroyed first and its data
        // folder after it.
        Disconnect();
    }
}

// Replies our server never sends, served as files: they change nothing, and say why.
TEST_F(AdConfigRoutineTest, RefusedBrokenAndMissingRepliesChangeNothing) {
    struct Case {
        const char* name;
        const char* body;     // nullptr: the file is missing
        const char* logged;
        bool fallsBack;       // the stored values are taken, as for a failed request
    } cases[] = {
        {"code 1", R"({"code":1,"data":{"showAdBar":1,"showInterstitial":2,"noAdCount":3}})",
         "Ad configuration refused (code 1)", false},
        {"not JSON", "<html>oops</html>", "Ad configuration reply ignored (not JSON)", false},
        {"an array", "[0,50,3]", "Ad configuration reply ignored (not a JSON object)", false},
        {"half a reply", R"({"code":0,"data":{"showAdBar":10,"showInterstitial":20}})",
         "Ad configuration reply ignored (\"noAdCount\" is missing)", false},
        {"a text value", R"({"code":0,"data":{"showAdBar":"10","showInterstitial":20,"noAdCount":3}})",
         "Ad configuration reply ignored (\"showAdBar\" is not a whole number)", false},
        {"no reply at all", nullptr, "Ad configuration not received", true},
    };
    for (const auto& c : cases) {
        testing_support::TempFolder site;
        std::filesystem::create_directories(site.path() + "/ad");
        // With no body the folder exists but the file does not, so the transfer itself fails and
        // no reply reaches the parser.
        if (c.body) std::ofstream(site.path() + "/ad/show.php") << c.body;
        Relaunch();
        // Relaunch keeps the preferences, so those of the previous pass are cleared here.
        eng::Prefs::DeleteAll();
        // Banner thresholds of "always" on both sides, so the closing banner request shows.
        Store(99, 55, 66);
        // Set after Relaunch, which would reset them. Stored values (99, 55, 66), running ones
        // (100, 22, 33) and those in the replies all differ, so a wrong result shows where it came
        // from.
        AdmobScript::s_showAdBar = 100;
        AdmobScript::s_showInterstitial = 22;
        AdmobScript::s_noAdCount = 33;
        ASSERT_TRUE(RunAgainst("file://" + site.path())) << c.name;
        EXPECT_TRUE(eng::Log::Contains(c.logged)) << c.name;
        // Only a failed request loads the stored values; a reply that arrives but is refused or
        // ignored leaves the running ones as they were.
        if (c.fallsBack) ExpectStatics(99, 55, 66, c.name);
        else ExpectStatics(100, 22, 33, c.name);
        // The preferences stay untouched in all six cases, including the one that reads them.
        ExpectStored(99, 55, 66, c.name);
        // Exactly one, so a failed outcome must neither skip the closing request nor repeat it.
        EXPECT_EQ(network_->banners, 1) << c.name << ": the routine ends with a banner request";
    }
}

}  // namespace
