// The leaderboard's client side against tarnwhistle-server on 127.0.0.1: the table and
// the upload through Menu2D, the upload window's states, the profile check. Replies the
// server never sends (a trailing line feed, a broken line) come from a loopback peer
// that serves fixed bytes and records what it was asked.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "SqliteScoreStore.h"
#include "engine/core/Log.h"
#include "engine/sdl/CurlHttpBackend.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/core/Prefs.h"
#include "profile/LeaderBoardItem.h"
#include "services/PluginScript.h"
#include "text/Localizer.h"
#include "support/MenuFixture.h"
#include "support/ServerProcess.h"
#include "ui/UploadWindow.h"
#include "util/ScoreWire.h"

namespace {

using testing_support::ServerProcess;

// Answers every GET with `body` (status `status`) and keeps the targets it was asked for.
class FixedPeer {
public:
    // Construction returns once the listening loop runs, so base() can be handed out at once. The
    // port is picked by the system at bind time, so several peers can live side by side.
    FixedPeer(std::string body, int status = 200) : body_(std::move(body)), status_(status) {
        // The pattern matches every path, and the target recorded is the path with its query
        // string, so tests compare whole request lines in the order they came in.
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The handler runs on the server's threads while the test thread reads the list
                // through targets(), so both sides take the lock.
                std::lock_guard<std::mutex> lock(mutex_);
                targets_.push_back(req.target);
            }
            res.status = status_;
            res.set_content(body_, "text/plain");
        });
        // One request a connection: stopping then never waits for an idle client.
        server_.set_keep_alive_max_count(1);
        // Binding comes before the thread starts, which fixes port_ before anyone can ask for
        // base().
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits in steps of 1 ms, up to 5000 of them, so stop() in the destructor meets a running
        // loop rather than one still starting.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes listen_after_bind() return, and only then can join() finish. The join is needed
    // because destroying a std::thread that is still joinable ends the program.
    ~FixedPeer() {
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Returns a copy made under the lock, so a test can compare it while the peer goes on
    // recording.
    std::vector<std::string> targets() {
        std::lock_guard<std::mutex> lock(mutex_);
        return targets_;
    }

private:
    httplib::Server server_;
    std::string body_;
    int status_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> targets_;
};

// Compares channel by channel, alpha included, with a tolerance for float rounding: 0.5 and
// 0.50005 count as the same, 0.5 and 0.501 do not.
bool SameColour(eng::Color a, eng::Color b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}

// Fixture for all the tests here. The server base has to be set before the action that sends a
// request, whether by StartServer() or from a peer's base(). StartServer() and Seed() meet in one
// database file inside the temporary folder, so what Seed() stores is what the running server
// hands out.
class LeaderboardClientTest : public testing_support::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // These two entries are where the expected texts "no_scores" and "your_place" come from.
        Localizer::dict = {{"NoScoresText", "no_scores"}, {"OwnRankText", "your_place"}};
        // StartServer() passes the data folder to the server process, so it is made beforehand.
        std::filesystem::create_directories(dir.path() + "/data/moregame/icons");
        WithHttp();
    }
    // A failed ASSERT leaves only this helper, not the test that called it: the test then runs on
    // with the server base unchanged.
    void StartServer() {
        server = std::make_unique<ServerProcess>("sqlite:" + dir.path() + "/scores.db", dir.path() + "/data");
        ASSERT_GT(server->port(), 0);
        ServiceUrls::SetServerBase(server->base());
    }
    void OpenBoard() {
        Build();
        menu->ShowScore();
    }
    // Waits for the info label to leave "loading". That happens after a failure as well as a
    // success, and a board with no load running settles at once, so callers still have to check
    // the text or the rows.
    bool TableSettled() {
        return RunUntil([&] { return Text("LeaderboardInfo") != "loading"; });
    }
    eng::UILabel* Info() { return LabelOf("LeaderboardInfo"); }
    // The window's first child is the panel, and the tests reach its parts by position: 0 holds
    // the message, 1 is the progress element, 2 the close button. Reordering the panel's children
    // breaks these helpers.
    eng::GameObject* Panel() { return &menu->uploadWindow->gameObject().transform().children()[0]->gameObject(); }
    eng::GameObject* PanelChild(int i) { return &Panel()->transform().children()[i]->gameObject(); }
    eng::UILabel* Message() { return PanelChild(0)->GetComponentInChildren<eng::UILabel>(true); }
    // True for either outcome, since it only waits for the text to be neither empty nor "upl_ing".
    // The caller checks which outcome it was.
    bool UploadEnded() {
        return RunUntil([&] { return Message()->text() != "upl_ing" && Message()->text() != ""; });
    }
    // The upload as the server itself would take it, straight into its storage.
    void Seed(const std::string& name, int score, const std::string& device = "") {
        // Opens the store for this one call and closes it on return. Writing here goes round the
        // server's name check, which is how a test gets a name with '#' into the table.
        server::SqliteScoreStore store(dir.path() + "/scores.db");
        using namespace std::chrono;
        // Without a device each name gets its own, "dev-Kai" for Kai, so seeded players count as
        // different people. The time is now, in milliseconds since the epoch, which puts the score
        // into today's table too.
        store.AddUpload("Tarnwhistle", name, device.empty() ? "dev-" + name : device, score,
                        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    }

    testing_support::TempFolder dir;
    std::unique_ptr<ServerProcess> server;
};

TEST_F(LeaderboardClientTest, AnEmptyBoardLeavesEveryRowEmptyAndSaysSo) {
    StartServer();
    OpenBoard();
    ASSERT_TRUE(TableSettled());
    // The board has 20 rows, and with no entries each must be blank in both columns.
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(Row(n), (std::pair<std::string, std::string>{"", ""})) << n;
    EXPECT_EQ(Info()->text(), "no_scores");
    EXPECT_TRUE(SameColour(Info()->color, LeaderboardScreen::kInfoNormal));
}

TEST_F(LeaderboardClientTest, RowsFromTheServerBestFirstAndABrokenNameBlanksOnlyItsRow) {
    StartServer();
    Seed("Ann Lee", 1234567);
    Seed("bad#name", 5000);  // the server's own check refuses this; its storage holds it anyway
    Seed("Kai", 999);
    OpenBoard();
    ASSERT_TRUE(TableSettled());
    EXPECT_EQ(Row(1), (std::pair<std::string, std::string>{"     1.  Ann Lee", "1 234 567"}));
    EXPECT_EQ(Row(2), (std::pair<std::string, std::string>{"", ""})) << "three parts at '#'";
    // The broken entry keeps its place: Kai is numbered 3, not 2, although row 2 shows nothing.
    EXPECT_EQ(Row(3), (std::pair<std::string, std::string>{"     3.  Kai", "999"}));
    EXPECT_EQ(Row(4), (std::pair<std::string, std::string>{"", ""}));
    EXPECT_EQ(Info()->text(), "");
}

TEST_F(LeaderboardClientTest, ATrailingLineFeedBlanksTheRowAfterTheEntries) {
    // The reply is the mark "true01" followed by name#score entries parted by line feeds. The last
    // line feed leaves an empty fourth entry, which must come out as a blank row 4.
    FixedPeer peer("true01Ann#300\nBob#20\nCy#1000\n");
    ServiceUrls::SetServerBase(peer.base());
    Build();
    // A row left over from an earlier table must not survive.
    menu->ShowScore();
    ASSERT_TRUE(TableSettled());
    EXPECT_EQ(Row(1).first, "     1.  Ann");
    EXPECT_EQ(Row(2).second, "20");
    EXPECT_EQ(Row(3), (std::pair<std::string, std::string>{"     3.  Cy", "1 000"}));
    EXPECT_EQ(Row(4), (std::pair<std::string, std::string>{"", ""}));
    // Comparing the whole list also proves that opening the board sends one request, for the
    // all-time table.
    EXPECT_EQ(peer.targets(),
              (std::vector<std::string>{"/score/showuserstats.php?game=Tarnwhistle&period=alltime"}));
}

TEST_F(LeaderboardClientTest, ThePeriodButtonsLoadOncePerChangeAndMarkThePeriod) {
    FixedPeer peer("true01Ann#300");
    ServiceUrls::SetServerBase(peer.base());
    OpenBoard();
    ASSERT_TRUE(TableSettled());
    auto tap = [&](const char* name) { Find(name)->GetComponent<eng::UIButton>()->onClick.Invoke(); };
    tap("ButtonToday");
    // Tapped again while the first request is still out, which must not send a second one.
    tap("ButtonToday");
    ASSERT_TRUE(TableSettled());
    // Tapped again with the table already loaded. The frames that follow give a stray request time
    // to reach the peer before the list is compared.
    tap("ButtonToday");
    Frames(3);
    tap("ButtonMonth");
    ASSERT_TRUE(TableSettled());
    EXPECT_EQ(peer.targets(), (std::vector<std::string>{
                                  "/score/showuserstats.php?game=Tarnwhistle&period=alltime",
                                  "/score/showuserstats.php?game=Tarnwhistle&period=today",
                                  "/score/showuserstats.php?game=Tarnwhistle&period=last30days",
                              }));
    // One load for each request above: all time, today, 30 days.
    EXPECT_EQ(menu->routineNums, 3);
    EXPECT_EQ(menu->leaderboardState, 2);
    auto caption = [&](const char* name) { return LabelOf(name)->color; };
    EXPECT_FALSE(SameColour(caption("ButtonMonth"), caption("ButtonToday"))) << "the 30-day button is marked";
    EXPECT_TRUE(SameColour(caption("ButtonToday"), caption("ButtonAllTime")));
    // Reopening on the all-time table shown last keeps it and asks for nothing.
    tap("ButtonAllTime");
    ASSERT_TRUE(TableSettled());
    // The way back to all time is a fourth request, so earlier tables are fetched anew rather than
    // kept for each period.
    ASSERT_EQ(peer.targets().size(), 4u);
    menu->HideScore();
    Frames(20);
    menu->ShowScore();
    Frames(5);
    EXPECT_EQ(peer.targets().size(), 4u);
    EXPECT_EQ(Row(1).first, "     1.  Ann");
}

TEST_F(LeaderboardClientTest, ARefusedConnectionOrAFailedReplyShowsTheErrorInOrange) {
    // A status of 0 means no peer at all: the base then points at a closed port. The HTTP error
    // case carries a well-formed body, so only its status can make it fail, and "true0" is one
    // character short of the mark.
    struct Case {
        const char* what;
        std::string body;
        int status;
    } cases[] = {{"not true01", "false01", 200}, {"too short", "true0", 200}, {"HTTP error", "true01Ann#1", 500},
                 {"refused", "", 0}};
    Build();
    // Shows the screen without ShowScore(), so the loads checked are the ones the loop asks for
    // itself.
    menu->ShowScreen(menu->m_Score.get());
    const char* periods[] = {"today", "alltime"};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that the peer outlives the wait of its own case and is gone
        // before the next.
        std::unique_ptr<FixedPeer> peer;
        if (c.status) {
            peer = std::make_unique<FixedPeer>(c.body, c.status);
            ServiceUrls::SetServerBase(peer->base());
        } else {
            ServiceUrls::SetServerBase("http://127.0.0.1:" + std::to_string(testing_support::ClosedPort()));
        }
        // The index goes 0, 1, 0, 1, so each case asks for a different period from the one before
        // it.
        menu->GetScoresDataUI(periods[n++ % 2]);
        ASSERT_TRUE(TableSettled());
        EXPECT_EQ(Info()->text(), "con_failed");
        EXPECT_TRUE(SameColour(Info()->color, LeaderboardScreen::kInfoError));
        EXPECT_EQ(Row(1).first, "");
    }
}

TEST_F(LeaderboardClientTest, AnUploadEscapesTheNameOnTheWireWhileTheHashCoversTheRawName) {
    FixedPeer peer("true01");
    ServiceUrls::SetServerBase(peer.base());
    Build();
    Globals::playerName = "Zoë Ann";
    Globals::nameChanged = 1;
    Globals::bestScore = 4321;
    menu->PostScoresDataUI();
    ASSERT_TRUE(UploadEnded());
    const std::string device = PluginScript::GetUUID();
    // The digest takes the raw UTF-8 name, while the query carries it escaped: ë is the bytes C3
    // AB, sent as %c3%ab, and the space becomes '+'. Escaping before hashing would change the last
    // parameter and fail the comparison.
    const std::string hash = g::utils::score_wire::UploadDigest({"Tarnwhistle", "Zoë Ann", "4321", "1.0", device});
    EXPECT_EQ(peer.targets(), (std::vector<std::string>{"/score/adduserstats.php?game=Tarnwhistle&name=Zo%c3%ab+Ann"
                                                        "&score=4321&ver=1.0&device=" + device + "&hash=" +
                                                        hash}));
}

TEST_F(LeaderboardClientTest, TheServerTakesTheUploadAndTheWindowShowsEachOutcome) {
    StartServer();
    Build();
    Globals::playerName = "Zoë Ann";
    Globals::nameChanged = 1;
    Globals::bestScore = 4321;
    eng::Prefs::SetInt("Gold", 4321);
    menu->ShowScore();
    ASSERT_TRUE(TableSettled());
    ASSERT_TRUE(menu->btnSend->interactable);
    // No frame runs between this call and the checks below, so the window must show its progress
    // state by the time the call returns.
    menu->PostScoresDataUI();
    // In progress: green, the progress element up, no close button yet.
    EXPECT_TRUE(menu->uploadWindow->gameObject().activeSelf());
    EXPECT_EQ(Message()->text(), "upl_ing");
    EXPECT_TRUE(SameColour(Message()->color, LeaderboardScreen::kInfoNormal));
    EXPECT_TRUE(PanelChild(1)->activeSelf());
    EXPECT_FALSE(PanelChild(2)->activeSelf());
    ASSERT_TRUE(UploadEnded());
    EXPECT_EQ(Message()->text(), "upl_comp");
    EXPECT_TRUE(SameColour(Message()->color, LeaderboardScreen::kInfoNormal));
    EXPECT_FALSE(PanelChild(1)->activeSelf());
    EXPECT_TRUE(PanelChild(2)->activeSelf());
    // The button was usable before the upload; once this best score has been taken it is switched
    // off.
    EXPECT_FALSE(menu->btnSend->interactable);
    EXPECT_EQ(Globals::lastSendedScore, 4321);
    // The score is kept in the preferences as well as in memory. The default of 0 makes a missing
    // entry fail the check.
    EXPECT_EQ(eng::Prefs::GetInt("PlayerLastSendedScore", 0), 4321);
    // Closing reloads the table on show, which now holds the upload.
    menu->UploadConfirmHide();
    // The table was empty before the upload, so a filled first row can only come from the reload.
    ASSERT_TRUE(RunUntil([&] { return Row(1).first != ""; }));
    EXPECT_EQ(Row(1), (std::pair<std::string, std::string>{"     1.  Zoë Ann", "4 321"}));
    // The window goes inactive some time after UploadConfirmHide(), and the next upload starts
    // only when it has.
    ASSERT_TRUE(RunUntil([&] { return !menu->uploadWindow->gameObject().activeSelf(); }));

    // Refused by the server (a name its table cannot carry): orange, the request logged.
    Globals::playerName = "a#b";
    // Clearing the log first means a line found below belongs to this upload.
    eng::Log::Clear();
    menu->PostScoresDataUI();
    ASSERT_TRUE(UploadEnded());
    EXPECT_EQ(Message()->text(), "upl_fail");
    EXPECT_TRUE(SameColour(Message()->color, LeaderboardScreen::kInfoError));
    EXPECT_FALSE(PanelChild(1)->activeSelf());
    EXPECT_TRUE(PanelChild(2)->activeSelf());
    bool logged = false;
    // rfind with position 0 tests for a prefix. The prefix stops after the name, whose '#' is
    // escaped as %23, so the score, device and hash need not be spelled out.
    for (const auto& line : eng::Log::Lines())
        logged = logged || line.rfind("POST SCORES TEST: " + server->base() + "/score/adduserstats.php?game=Tarnwhistle&name=a%23b&", 0) == 0;
    EXPECT_TRUE(logged);

    // Another type: white, the elements as they were.
    menu->UploadConfirmMessage("note", 7);
    EXPECT_EQ(Message()->text(), "note");
    EXPECT_TRUE(SameColour(Message()->color, ScoreUpload::kMessageOther));
    EXPECT_TRUE(PanelChild(2)->activeSelf());
}

TEST_F(LeaderboardClientTest, ARefusedConnectionFailsTheUploadWithoutTheLogLine) {
    ServiceUrls::SetServerBase("http://127.0.0.1:" + std::to_string(testing_support::ClosedPort()));
    Build();
    Globals::nameChanged = 1;
    eng::Log::Clear();
    menu->PostScoresDataUI();
    ASSERT_TRUE(UploadEnded());
    EXPECT_EQ(Message()->text(), "upl_fail");
    EXPECT_TRUE(SameColour(Message()->color, LeaderboardScreen::kInfoError));
    // This line is logged when the server answers with a refusal, as in the test above; with no
    // connection there is no answer to log.
    for (const auto& line : eng::Log::Lines()) EXPECT_EQ(line.find("POST SCORES TEST"), std::string::npos);
    EXPECT_EQ(Globals::lastSendedScore, 0);
}

TEST_F(LeaderboardClientTest, ClosingTheUploadWindowOnTheThirtyDayTableAsksForMonth) {
    FixedPeer peer("true01Ann#300");
    ServiceUrls::SetServerBase(peer.base());
    OpenBoard();
    menu->GetScoresDataUI("last30days");
    ASSERT_TRUE(TableSettled());
    // Opens the upload window without sending an upload, so the table requests are the only ones
    // the peer sees.
    menu->ShowPostError();
    menu->UploadConfirmHide();
    const std::string month = "/score/showuserstats.php?game=Tarnwhistle&period=month";
    // The list already holds earlier table requests, so the wait looks at the newest one. The
    // reload asks for "month" where the load itself asked for "last30days".
    ASSERT_TRUE(RunUntil([&] { return !peer.targets().empty() && peer.targets().back() == month; }));
    EXPECT_EQ(menu->leaderboardState, 2) << "the reload leaves the state alone";
}

TEST_F(LeaderboardClientTest, AFailedProfileCheckAnswersWithFailureTextsAndSendsNothing) {
    FixedPeer peer("true01Ann#300");
    ServiceUrls::SetServerBase(peer.base());
    Build();
    // This value makes the profile check fail, for the board and for the upload alike.
    Globals::ch = 1;
    Globals::nameChanged = 1;
    menu->ShowScore();
    // Checked without running a frame: the failure text comes at once, not from a request that ran
    // out of time.
    EXPECT_EQ(Info()->text(), "con_failed");
    EXPECT_TRUE(SameColour(Info()->color, LeaderboardScreen::kInfoError));
    menu->PostScoresDataUI();
    EXPECT_EQ(Message()->text(), "upl_fail");
    menu->UploadConfirmHide();
    EXPECT_EQ(Info()->text(), "con_failed");
    // Gives any request that was started time to arrive, so that the empty list means something.
    Frames(30);
    EXPECT_TRUE(peer.targets().empty());
}

}  // namespace

namespace {

// A server gone slow: it takes the connection and never answers.
class SilentPeer {
public:
    std::string base() const { return "http://127.0.0.1:" + std::to_string(listener_.port()); }

private:
    testing_support::SilentListener listener_;
};

// A null object counts as inactive, and so does one whose parent is switched off.
bool Active(eng::GameObject* o) { return o && o->activeInHierarchy(); }

TEST_F(LeaderboardClientTest, APeriodWhoseRequestFailedIsAskedAgainOnATapAndOnReopening) {
    FixedPeer peer("false01");
    ServiceUrls::SetServerBase(peer.base());
    OpenBoard();
    ASSERT_TRUE(TableSettled());
    ASSERT_EQ(Text("LeaderboardInfo"), "con_failed");
    // The board opens on the all-time table, so this taps the period already chosen. After a good
    // reply such a tap sends nothing; after a failed one it must ask again.
    Find("ButtonAllTime")->GetComponent<eng::UIButton>()->onClick.Invoke();
    ASSERT_TRUE(TableSettled());
    EXPECT_EQ(peer.targets().size(), 2u) << "the same period tapped again";
    menu->HideScore();
    Frames(20);
    menu->ShowScore();
    ASSERT_TRUE(TableSettled());
    EXPECT_EQ(peer.targets().size(), 3u) << "the board reopened";
}

TEST_F(LeaderboardClientTest, ASlowServerTurnsTheWheelThenGivesUpWithTheFailureText) {
    SilentPeer silent;
    ServiceUrls::SetServerBase(silent.base());
    OpenBoard();
    Frames(30);
    EXPECT_EQ(Text("LeaderboardInfo"), "loading");
    EXPECT_TRUE(Active(menu->board.boardWheel.get()));
    const float angle = menu->board.boardWheel->transform().localEulerAngles().z;
    Frames(10);
    EXPECT_NE(menu->board.boardWheel->transform().localEulerAngles().z, angle) << "the wheel turns";
    // Frames count as 1/60 s, and 40 have already run. With a timeout of 10 s this would be 9.5 *
    // 60 - 40 = 530 frames, stopping half a second early; the 60 frames after the check then end
    // half a second late.
    Frames(static_cast<int>((LeaderboardScreen::kBoardTimeout - 0.5f) * 60) - 40);
    EXPECT_EQ(Text("LeaderboardInfo"), "loading") << "not given up before its time";
    Frames(60);
    EXPECT_EQ(Text("LeaderboardInfo"), "con_failed");
    EXPECT_FALSE(Active(menu->board.boardWheel.get()));
}

TEST_F(LeaderboardClientTest, AnUploadWithNoAnswerEndsInANoticeOnceItsWindowWasClosed) {
    SilentPeer silent;
    ServiceUrls::SetServerBase(silent.base());
    Build();
    Globals::nameChanged = 1;
    menu->PostScoresDataUI();
    Frames(10);
    EXPECT_EQ(Message()->text(), "upl_ing");
    EXPECT_TRUE(Active(menu->upload.uploadWheel.get()));
    // The window is closed while the request is still out, so the failure has no window left to
    // appear in and must come as a notice.
    menu->UploadConfirmHide();
    Frames(30);
    ASSERT_FALSE(menu->uploadWindow->gameObject().activeSelf());
    EXPECT_FALSE(Active(menu->upload.noticePanel.get()));
    // With the 40 frames already run, this ends about two thirds of a second past the upload's
    // timeout, when the notice has to be up already and not yet gone.
    Frames(static_cast<int>(ScoreUpload::kUploadTimeout * 60));
    EXPECT_TRUE(Active(menu->upload.noticePanel.get()));
    EXPECT_EQ(Text("NoticeText"), "upl_fail");
    Frames(static_cast<int>((ScoreUpload::kNoticeSeconds + 0.2f) * 60));
    EXPECT_FALSE(Active(menu->upload.noticePanel.get())) << "a short notice";
}

// An earlier period's request still out when another is chosen never writes over it.
TEST_F(LeaderboardClientTest, ALatePeriodNeverFillsTheNextPeriodsRows) {
    SilentPeer silent;
    ServiceUrls::SetServerBase(silent.base());
    OpenBoard();
    Frames(10);
    FixedPeer peer("true01Ann#300");
    // Only requests made from here on go to the new peer; the all-time request stays with the
    // silent one.
    ServiceUrls::SetServerBase(peer.base());
    Find("ButtonToday")->GetComponent<eng::UIButton>()->onClick.Invoke();
    ASSERT_TRUE(TableSettled());
    // Runs a second past the board's timeout, so the first request's giving up falls within the
    // wait. If it still wrote to the board, the label would turn to "con_failed".
    Frames(static_cast<int>((LeaderboardScreen::kBoardTimeout + 1) * 60));
    EXPECT_EQ(Text("LeaderboardInfo"), "");
    EXPECT_EQ(Row(1).first, "     1.  Ann");
}

// Board replies are outside input: a row shows at most 15 UTF-16 units of a name, cut at a
// whole character, with control characters gone.
TEST_F(LeaderboardClientTest, RowsShowShortPrintableNamesWhateverTheServerSends) {
    const std::string longName(100000, 'A');
    const std::string emoji = "\xF0\x9F\x98\x80";  // two units
    // The zero byte is added as a string of length 1, because a plain literal would end at it. The
    // second name holds a zero byte and a carriage return, and "Ann" is what must remain.
    std::string body = "true01" + longName + "#5\nAn" + std::string(1, '\0') + "n\r#4\n";
    for (int i = 0; i < 8; ++i) body += emoji;
    body += "#3";
    FixedPeer peer(body);
    ServiceUrls::SetServerBase(peer.base());
    OpenBoard();
    ASSERT_TRUE(TableSettled());
    EXPECT_EQ(Row(1).first, "     1.  " + std::string(15, 'A'));
    EXPECT_EQ(Row(2).first, "     2.  Ann");
    std::string seven;
    // Eight emoji take 16 units, one over the limit. Fifteen would split the eighth, so seven
    // remain, 14 units.
    for (int i = 0; i < 7; ++i) seven += emoji;
    EXPECT_EQ(Row(3).first, "     3.  " + seven) << "cut before a pair would split";
}

// The player's own row is marked; when it is not among the rows shown, a line under the
// list gives their place and best. The same name on another device is someone else.
TEST_F(LeaderboardClientTest, TheOwnRowIsMarkedOrTheOwnPlaceShownUnderTheList) {
    StartServer();
    // The same id the client sends, which is what makes the third seeded score the player's own.
    const std::string device = PluginScript::GetUUID();
    Seed("Me", 900, "other-device");
    Seed("Ann", 800);
    Seed("Me", 700, device);
    Build();
    Globals::playerName = "Me";
    Globals::nameChanged = 1;
    menu->ShowScore();
    ASSERT_TRUE(TableSettled());
    // The place is asked for after the table, so the test waits for the whole routine. Otherwise
    // the hidden line could just mean that its reply had not come yet.
    ASSERT_TRUE(RunUntil([&] { return menu->routineGetScores.running() == false; }));
    auto own = [&](int n) { return Find("Row" + std::to_string(n))->GetComponent<LeaderBoardItem>()->own(); };
    EXPECT_EQ(Row(3).first, "     3.  Me");
    EXPECT_FALSE(own(1)) << "the same name on another device";
    EXPECT_FALSE(own(2));
    EXPECT_TRUE(own(3));
    EXPECT_FALSE(Find("OwnRank")->activeSelf());

    // Twenty players ahead: the rows end before the player.
    for (int i = 0; i < 20; ++i) Seed("P" + std::to_string(i), 10000 + i);
    Find("ButtonToday")->GetComponent<eng::UIButton>()->onClick.Invoke();
    // Waits for the line itself, since the table settles before the place is known.
    ASSERT_TRUE(RunUntil([&] { return Find("OwnRank")->activeSelf(); }));
    // Ahead of the player are the twenty new scores from 10000 up, the other device's 900 and
    // Ann's 800: 22 in all, hence place 23.
    EXPECT_EQ(Text("OwnRank"), "your_place  23.  Me  700");
    for (int n = 1; n <= 20; ++n) EXPECT_FALSE(own(n)) << n;
    // Closing and reopening on another period starts the line afresh.
    Find("ButtonAllTime")->GetComponent<eng::UIButton>()->onClick.Invoke();
    // One frame after the tap the old line must be gone, before the new period's place has
    // arrived.
    Frames(1);
    EXPECT_FALSE(Find("OwnRank")->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return Find("OwnRank")->activeSelf(); }));
}

// A player with no name yet asks for no place.
TEST_F(LeaderboardClientTest, NoNameNoRankRequest) {
    FixedPeer peer("true01Ann#300");
    ServiceUrls::SetServerBase(peer.base());
    OpenBoard();
    ASSERT_TRUE(TableSettled());
    // A place request would follow the table, so it gets time to show up before the count is
    // taken.
    Frames(30);
    EXPECT_EQ(peer.targets().size(), 1u);
    Globals::nameChanged = 1;
    Globals::playerName = "Zoë Ann";
    Find("ButtonToday")->GetComponent<eng::UIButton>()->onClick.Invoke();
    // The three are the all-time table, today's table and then the place. The peer answers the
    // last with a table too, but only the request matters here.
    ASSERT_TRUE(RunUntil([&] { return peer.targets().size() == 3; }));
    EXPECT_EQ(peer.targets()[2], "/score/rank.php?game=Tarnwhistle&period=today&name=Zo%c3%ab+Ann&device=" +
                                     PluginScript::GetUUID());
}

}  // namespace
