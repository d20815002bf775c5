// Menu2D's side of the score server: the table download, the upload and its window, and
// the leaderboard's rows and information line.
#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollList.h"
#include "game/Globals.h"
#include "profile/LeaderBoard.h"
#include "profile/ScoreProtocol.h"
#include "profile/Sys.h"
#include "services/PluginScript.h"
#include "text/Lang.h"
#include "text/Localizer.h"
#include "game/ServiceUrls.h"
#include "ui/Button2D.h"
#include "ui/Menu2D.h"
#include "text/TextUnits.h"
#include "ui/UiElement.h"
#include "ui/UploadWindow.h"
#include "util/DigitGroups.h"

namespace {

// Period texts by `leaderboardState`.
int StateOf(const std::string& period) {
    // The numbers are the period buttons' positions plus one, which MarkPeriod relies on. An
    // unknown period gives 0, and GetScoresDataUI then asks for nothing.
    if (period == "today") return 1;
    if (period == "last30days") return 2;
    if (period == "alltime") return 3;
    return 0;
}

// A null parent or an index past the end gives null, so lookups can be chained without a test at
// each level, as UploadConfirmMessage does.
eng::GameObject* Child(eng::GameObject* o, std::size_t i) {
    if (!o) return nullptr;
    const auto& kids = o->transform().children();
    return i < kids.size() ? &kids[i]->gameObject() : nullptr;
}

// Marks the button of `state` (1 to 3) with the selected look; 0 marks none.
void MarkPeriod(LeaderBoard& board, int state) {
    for (std::size_t i = 0; i < board.periodButtons.size(); ++i) {
        // Buttons count from 0 and states from 1: state 2 marks periodButtons[1], which has to be
        // the 30-day button.
        const bool marked = static_cast<int>(i) + 1 == state;
        if (auto* b = board.periodButtons[i].button ? board.periodButtons[i].button->GetComponent<Button2D>() : nullptr) {
            b->normalSpr = marked ? board.periodMarked : board.periodPlain;
            b->SetState(false);
        }
        if (eng::UILabel* l = board.periodButtons[i].caption.get())
            l->color = marked ? board.captionMarked : board.captionPlain;
    }
}

float Now() { return eng::Time::realtimeSinceStartup(); }

void SetActive(const eng::Handle<eng::GameObject>& o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

// Rows never show more than this of a score that is not a whole number.
constexpr std::size_t kOddScoreUnits = 12;

}  // namespace

// Gives null when there is no client. StillWaiting then ends its loop at once, and the routines
// take their failure path.
std::shared_ptr<eng::HttpTransfer> Menu2D::Fetch(const std::string& url) {
    eng::HttpClient* client = eng::HttpClient::Current();
    return client ? client->Get(url) : nullptr;
}

LeaderBoard* Menu2D::Board() const { return leaderboard ? leaderboard->GetComponent<LeaderBoard>() : nullptr; }

// Finds the label by position, under the second child of the leaderboard's parent. Reordering
// those children in the scene makes this return another label or null.
eng::UILabel* Menu2D::InfoLabel() const {
    if (!leaderboard || !leaderboard->transform().parent()) return nullptr;
    eng::GameObject* info = Child(&leaderboard->transform().parent()->gameObject(), 1);
    return info ? info->GetComponentInChildren<eng::UILabel>(true) : nullptr;
}

// Empties the row items in place and keeps them, since the next table is written into the same
// ones. The own-rank line is cleared first because it does not depend on the leaderboard object.
void Menu2D::ClearLeaderboard() {
    SetOwnRankLine("");
    if (!leaderboard) return;
    if (auto* parent = leaderboard->transform().parent())
        if (auto* scroll = parent->gameObject().GetComponent<eng::UIScrollList>()) scroll->StopMovement();
    if (LeaderBoard* board = Board())
        for (auto& item : board->items)
            if (item) item->Clear();
}

void Menu2D::LeaderboardInfo(const std::string& str, int type) {
    if (eng::UILabel* label = InfoLabel()) {
        label->SetText(str);
        label->color = type == 1 ? kInfoError : kInfoNormal;
    }
}

std::string Menu2D::FormatNum(const std::string& str) {
    if (str.size() <= 3) return str;
    long long value = 0;
    // Parsing stops at the first character that does not belong to the number, without an error:
    // "12.5k" yields 12. That is why the end position is tested as well as the error code, and
    // such text is shown cut instead of grouped.
    auto [end, ec] = std::from_chars(str.data(), str.data() + str.size(), value);
    // Not a whole number (or out of range): shown as it came, not as a made-up 0.
    if (ec != std::errc{} || end != str.data() + str.size()) return TextUnits::Cut(str, kOddScoreUnits);
    return g::utils::GroupDigits(value);
}

void Menu2D::GetScoresDataUI(const std::string& period) {
    if (Globals::ch) {
        ClearLeaderboard();
        LeaderboardInfo(Lang::strConnectionFiled, 1);
        return;
    }
    const int state = StateOf(period);
    // A period whose last request failed is asked again; one shown or on its way is not.
    if (state == 0 || (state == leaderboardState && !periodFailed_)) return;
    // Ends an earlier table request, whose late reply would otherwise fill the rows under the
    // newly marked period.
    if (scoresStarted_) StopAllCoroutines();
    scoresStarted_ = true;
    // Cleared before the routine starts, so that a failure the routine records is not wiped out
    // afterwards.
    periodFailed_ = false;
    routineGetScores = StartCoroutine(GetScoresData(period), "GetScoresData");
    leaderboardState = state;
    if (LeaderBoard* board = Board()) MarkPeriod(*board, leaderboardState);
}

// Written as a loop condition that also drives the wheel: the call that returns false, on an
// answer, on the deadline or for a null transfer, is the one that switches it off. An empty wheel
// handle is ignored.
bool Menu2D::StillWaiting(const std::shared_ptr<eng::HttpTransfer>& t, float deadline, const eng::Handle<eng::GameObject>& wheel) {
    const bool waiting = t && !t->done() && Now() < deadline;
    SetActive(wheel, waiting);
    return waiting;
}

// Control characters are removed before the cut, so they use up none of the 15 units a name may
// take.
std::vector<ScoreEntry> Menu2D::RowsOf(const std::string& reply, std::size_t rows) {
    std::vector<ScoreEntry> entries = ScoreProtocol::ParseTable(reply, rows);
    // The reply is outside input: a row shows a short, printable name.
    for (ScoreEntry& e : entries) e.name = TextUnits::Cut(TextUnits::WithoutControls(e.name), kRowNameUnits);
    return entries;
}

// Loads the table first, then, if the player has chosen a name, their rank. `period` is taken by
// value because the routine outlives the call that started it, and a reference could dangle after
// the first wait.
eng::Routine Menu2D::GetScoresData(std::string period) {
    ++routineNums;
    ClearLeaderboard();
    LeaderboardInfo(Lang::strLoading, 0);
    std::shared_ptr<eng::HttpTransfer> t = Fetch(ScoreProtocol::TableUrl(Globals::ShowUserStats, Globals::GameTitle, period));
    ClearLeaderboard();
    LeaderboardInfo(Lang::strLoading, 0);
    // The deadline is fixed once, as the loop starts: a wait begun at 20 s gives up at 35 s.
    for (const float deadline = Now() + kBoardTimeout; StillWaiting(t, deadline, boardWheel);) co_await eng::NextFrame{};
    // No client, a timeout, a failed transfer and a reply that reports no success all end here.
    // periodFailed_ lets the same period button ask again, which GetScoresDataUI would otherwise
    // refuse.
    if (!t || !t->success() || !ScoreProtocol::IsSuccess(t->text())) {
        periodFailed_ = true;
        LeaderboardInfo(Lang::strConnectionFiled, 1);
        eng::Log::Write("scores " + period + ": failed");
        co_return;
    }
    std::vector<ScoreEntry> entries;
    if (LeaderBoard* board = Board()) {
        entries = RowsOf(t->text(), board->items.size());
        // FormatNum is handed on so that the rows group their digits the same way as the own-rank
        // line.
        board->ShowTable(entries, FormatNum);
        eng::Log::Write("scores " + period + ": " + std::to_string(entries.size()) + " lines");
    }
    // An empty period says so rather than show a blank list.
    LeaderboardInfo(entries.empty() ? Localizer::TextOf("NoScoresText") : std::string(), 0);
    // The player's own place: their row marked, or a line under the list.
    if (!Globals::nameChanged) co_return;
    t = Fetch(ScoreProtocol::RankUrl(ServiceUrls::Rank(), Globals::GameTitle, period, Globals::playerName,
                                     PluginScript::GetUUID()));
    // The table is already readable, so this wait passes no wheel. If it fails, the rows stay and
    // no error text appears.
    for (const float deadline = Now() + kBoardTimeout; StillWaiting(t, deadline, {});) co_await eng::NextFrame{};
    const OwnRank own = t && t->success() ? ScoreProtocol::ParseRank(t->text()) : OwnRank{};
    ShowOwnRank(own, entries);
}

void Menu2D::ShowOwnRank(const OwnRank& own, const std::vector<ScoreEntry>& entries) {
    LeaderBoard* board = Board();
    // Goes through the same cleaning and cut as the names in RowsOf; without that, a name over 15
    // units would not match its own row.
    const std::string name = TextUnits::Cut(TextUnits::WithoutControls(Globals::playerName), kRowNameUnits);
    // A negative rank wraps to a huge number here, so own.rank >= 1 is tested before `row` is used
    // as an index. Rank 4 looks at entries[3]; rank 27 in a table of 10 goes to the line under the
    // list.
    const auto row = static_cast<std::size_t>(own.rank);
    // A row the player can see: marked, when it bears their name (the board moved on otherwise).
    if (own.rank >= 1 && row <= entries.size() && entries[row - 1].name == name && board && row <= board->items.size()) {
        if (LeaderBoardItem* item = board->items[row - 1].get()) item->SetOwn(true);
        SetOwnRankLine("");
        return;
    }
    if (own.rank < 1) {
        SetOwnRankLine("");
        return;
    }
    SetOwnRankLine(Localizer::TextOf("OwnRankText") + "  " + std::to_string(own.rank) + ".  " + name + "  " +
                   FormatNum(own.score));
}

// An empty text switches the whole line off, which is how the callers remove it.
void Menu2D::SetOwnRankLine(const std::string& text) {
    if (!ownRank) return;
    ownRank->SetText(text);
    ownRank->gameObject().SetActive(!text.empty());
}

// With a chosen name the upload starts directly. Otherwise the name entry opens, and KeyboardEnter
// starts the upload once it accepts a name, which it does only in the NameEntryMenu state set at
// the end here.
void Menu2D::PostScoresDataUI() {
    if (Globals::nameChanged) {
        if (Globals::ch) ShowPostError();
        else StartCoroutine(PostScoresData(), "PostScoresData");
        return;
    }
    ShowKeyboard();
    ShowScreen(nameConfirmPanel.get());
    menuState = static_cast<int>(MenuType::NameEntryMenu);
}

eng::Routine Menu2D::PostScoresData() {
    const std::string device = PluginScript::GetUUID();
    const std::string url = ScoreProtocol::UploadUrl(Globals::AddUserStats, Globals::GameTitle, Globals::playerName,
                                                     Globals::bestScore, Globals::version, device);
    std::shared_ptr<eng::HttpTransfer> t = Fetch(url);
    UploadConfirmShow();
    UploadConfirmMessage(Lang::strUploading, 0);
    for (const float deadline = Now() + kUploadTimeout; StillWaiting(t, deadline, uploadWheel);) co_await eng::NextFrame{};
    // Starts as the failure text and is replaced only on confirmed success, so the notice at the
    // end has the right words on each path.
    std::string outcome = Lang::strUploadFiled;
    // Covers the cases without a usable answer: no transfer, none finished in time, or one that
    // ended with status 0. The branches below can therefore read the reply.
    if (!t || !t->done() || (!t->success() && t->status() == 0)) {
        UploadConfirmMessage(outcome, 2);
        if (t && !t->done()) eng::Log::Write("score upload: no answer in time");
    } else if (t->success() && ScoreProtocol::IsSuccess(t->text())) {
        outcome = Lang::strUploadComplete;
        UploadConfirmMessage(outcome, 1);
        // Reached only when the server reports success; after a failure the send button stays as
        // it was and the player can try again.
        SendScore();
        eng::Log::Write("score sent: " + std::to_string(Globals::lastSendedScore));
    } else {
        UploadConfirmMessage(outcome, 2);
        eng::Log::Write("POST SCORES TEST: " + url);
    }
    // The window was closed meanwhile: the outcome still shows, on whatever screen is up.
    if (!uploadWindow || !uploadWindow->gameObject().activeSelf()) ShowNotice(outcome);
}

// The button stays off until ShowScreen opens the leaderboard with a stored total above the last
// one sent.
void Menu2D::SendScore() {
    Sys::SaveSendScore();
    if (btnSend) btnSend->interactable = false;
}

// Opens the window directly on the failure text, for callers that find Globals::ch set and send no
// request.
void Menu2D::ShowPostError() {
    UploadConfirmShow();
    UploadConfirmMessage(Lang::strUploadFiled, 2);
}

eng::GameObject* Menu2D::UploadPanel() const { return uploadWindow ? Child(&uploadWindow->gameObject(), 0) : nullptr; }

void Menu2D::UploadConfirmShow() {
    if (!uploadWindow) return;
    // Makes the window closable again: UploadConfirmHide sets this flag and ignores further calls
    // until it is cleared here.
    uploadClosing_ = false;
    uploadWindow->gameObject().SetActive(true);
    StartCoroutine(ScaleUIPanel(UploadPanel(), true, 0.12f), "ScaleUIPanel");
}

// Finds the message, progress and finish parts by their order under the panel, so that order must
// be kept in the scene. Type 0 is an upload under way, 1 success and 2 failure; other values
// change only the text and its colour and leave the other two parts alone.
void Menu2D::UploadConfirmMessage(const std::string& str, int type) {
    eng::GameObject* panel = UploadPanel();
    eng::GameObject* message = Child(panel, 0);
    eng::GameObject* progress = Child(panel, 1);
    eng::GameObject* finish = Child(panel, 2);
    eng::UILabel* label = message ? message->GetComponentInChildren<eng::UILabel>(true) : nullptr;
    auto show = [](eng::GameObject* o, bool on) {
        if (o) o->SetActive(on);
    };
    switch (type) {
        case 0:
        case 1:
        case 2:
            if (label) label->color = type == 2 ? kInfoError : kInfoNormal;
            show(progress, type == 0);
            show(finish, type != 0);
            break;
        default:
            if (label) label->color = kMessageOther;
            break;
    }
    if (label) label->SetText(str);
}

void Menu2D::UploadConfirmHide() {
    // A second tap while the window shrinks would start another shrink and another reload.
    if (uploadClosing_) return;
    uploadClosing_ = true;
    if (Globals::ch) {
        ClearLeaderboard();
        LeaderboardInfo(Lang::strConnectionFiled, 1);
    } else {
        // Two reloads at once would both write to the same rows, so the earlier one is stopped
        // first.
        StopCoroutine(routineReload_);
        static const char* const kReload[] = {nullptr, "today", "month", "alltime"};
        // State 0 means no period has been chosen. The range test keeps the null entry at index 0
        // from being turned into a std::string, which is undefined behaviour.
        if (leaderboardState >= 1 && leaderboardState <= 3)
            routineReload_ = StartCoroutine(GetScoresData(kReload[leaderboardState]), "GetScoresData");
    }
    // Runs in both cases above; at its end ScaleUIPanel switches off the panel and the window.
    StartCoroutine(ScaleUIPanel(UploadPanel(), false, 0.1f), "ScaleUIPanel");
}

void Menu2D::ShowNotice(const std::string& text) {
    if (!notice) return;
    notice->SetText(text);
    // Gives a new notice its full time: the earlier routine, left running, would switch the panel
    // off when its own time ran out.
    StopCoroutine(routineNotice_);
    routineNotice_ = StartCoroutine(NoticeFor(kNoticeSeconds), "Notice");
}

eng::Routine Menu2D::NoticeFor(float seconds) {
    eng::Handle<eng::GameObject> o = noticePanel;
    SetActive(o, true);
    // Measured on the real-time clock, so a paused game does not hold the notice on screen.
    const float until = Now() + seconds;
    while (Now() < until) co_await eng::NextFrame{};
    SetActive(o, false);
}
