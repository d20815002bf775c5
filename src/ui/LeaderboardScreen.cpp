// LeaderboardScreen: the table download by period, the player's own place, the rows and
// the information line.
#include "ui/LeaderboardScreen.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollList.h"
#include "game/Globals.h"
#include "game/ServiceUrls.h"
#include "profile/LeaderBoard.h"
#include "services/PluginScript.h"
#include "text/Lang.h"
#include "text/Localizer.h"
#include "text/TextUnits.h"
#include "ui/Button2D.h"
#include "ui/Menu2D.h"
#include "ui/ScoreRequest.h"
#include "util/DigitGroups.h"
#include "util/ScoreWire.h"

namespace {

namespace wire = g::utils::score_wire;

// Period texts by `leaderboardState`.
int StateOf(const std::string& period) {
    if (period == wire::kToday) return 1;
    if (period == wire::kLast30Days) return 2;
    if (period == wire::kAllTime) return 3;
    return 0;
}

// Marks the button of `state` (1 to 3) with the selected look; 0 marks none.
void MarkPeriod(LeaderBoard& board, int state) {
    for (std::size_t i = 0; i < board.periodButtons.size(); ++i) {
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

// Rows never show more than this of a score that is not a whole number.
constexpr std::size_t kOddScoreUnits = 12;

}  // namespace

LeaderboardScreen::LeaderboardScreen(Menu2D& menu) : menu_(&menu) {}

LeaderBoard* LeaderboardScreen::Board() const {
    return menu_->leaderboard ? menu_->leaderboard->GetComponent<LeaderBoard>() : nullptr;
}

eng::UILabel* LeaderboardScreen::InfoLabel() const {
    // The scroll list (the content's parent) holds the label as its second child.
    eng::Transform* list = menu_->leaderboard ? menu_->leaderboard->transform().parent() : nullptr;
    if (!list || list->children().size() < 2) return nullptr;
    return list->children()[1]->gameObject().GetComponentInChildren<eng::UILabel>(true);
}

void LeaderboardScreen::ClearLeaderboard() {
    SetOwnRankLine("");
    if (!menu_->leaderboard) return;
    if (auto* parent = menu_->leaderboard->transform().parent())
        if (auto* scroll = parent->gameObject().GetComponent<eng::UIScrollList>()) scroll->StopMovement();
    if (LeaderBoard* board = Board())
        for (auto& item : board->items)
            if (item) item->Clear();
}

void LeaderboardScreen::LeaderboardInfo(const std::string& str, int type) {
    if (eng::UILabel* label = InfoLabel()) {
        label->SetText(str);
        label->color = type == 1 ? kInfoError : kInfoNormal;
    }
}

std::string LeaderboardScreen::FormatNum(const std::string& str) {
    if (str.size() <= 3) return str;
    long long value = 0;
    auto [end, ec] = std::from_chars(str.data(), str.data() + str.size(), value);
    // Not a whole number (or out of range): shown as it came, not as a made-up 0.
    if (ec != std::errc{} || end != str.data() + str.size()) return TextUnits::Cut(str, kOddScoreUnits);
    return g::utils::GroupDigits(value);
}

void LeaderboardScreen::GetScoresDataUI(const std::string& period) {
    Menu2D& menu = *menu_;
    if (Globals::ch) {
        ClearLeaderboard();
        LeaderboardInfo(Lang::strConnectionFiled, 1);
        return;
    }
    const int state = StateOf(period);
    // A period whose last request failed is asked again; one shown or on its way is not.
    if (state == 0 || (state == menu.leaderboardState && !periodFailed_)) return;
    if (scoresStarted_) menu.StopAllCoroutines();
    scoresStarted_ = true;
    periodFailed_ = false;
    menu.routineGetScores = menu.StartCoroutine(GetScoresData(period), "GetScoresData");
    menu.leaderboardState = state;
    if (LeaderBoard* board = Board()) MarkPeriod(*board, menu.leaderboardState);
}

void LeaderboardScreen::ReloadShown() {
    Menu2D& menu = *menu_;
    menu.StopCoroutine(routineReload_);
    static const char* const kReload[] = {nullptr, wire::kToday, wire::kMonth, wire::kAllTime};
    if (menu.leaderboardState >= 1 && menu.leaderboardState <= 3)
        routineReload_ = menu.StartCoroutine(GetScoresData(kReload[menu.leaderboardState]), "GetScoresData");
}

std::vector<ScoreEntry> LeaderboardScreen::RowsOf(const std::string& reply, std::size_t rows) {
    std::vector<ScoreEntry> entries = ScoreProtocol::ParseTable(reply, rows);
    // The reply is outside input: a row shows a short, printable name.
    for (ScoreEntry& e : entries) e.name = TextUnits::Cut(TextUnits::WithoutControls(e.name), kRowNameUnits);
    return entries;
}

eng::Routine LeaderboardScreen::GetScoresData(std::string period) {
    ++menu_->routineNums;
    ClearLeaderboard();
    LeaderboardInfo(Lang::strLoading, 0);
    std::shared_ptr<eng::HttpTransfer> t =
        ScoreRequest::Fetch(ScoreProtocol::TableUrl(Globals::ShowUserStats, Globals::GameTitle, period));
    ClearLeaderboard();
    LeaderboardInfo(Lang::strLoading, 0);
    for (const float deadline = Now() + kBoardTimeout; ScoreRequest::StillWaiting(t, deadline, boardWheel);)
        co_await eng::NextFrame{};
    if (!t || !t->success() || !ScoreProtocol::IsSuccess(t->text())) {
        periodFailed_ = true;
        LeaderboardInfo(Lang::strConnectionFiled, 1);
        eng::Log::Write("scores " + period + ": failed");
        co_return;
    }
    std::vector<ScoreEntry> entries;
    if (LeaderBoard* board = Board()) {
        entries = RowsOf(t->text(), board->items.size());
        board->ShowTable(entries, FormatNum);
        eng::Log::Write("scores " + period + ": " + std::to_string(entries.size()) + " lines");
    }
    // An empty period says so rather than show a blank list.
    LeaderboardInfo(entries.empty() ? Localizer::TextOf("NoScoresText") : std::string(), 0);
    // The player's own place: their row marked, or a line under the list.
    if (!Globals::nameChanged) co_return;
    t = ScoreRequest::Fetch(ScoreProtocol::RankUrl(ServiceUrls::Rank(), Globals::GameTitle, period,
                                                   Globals::playerName, PluginScript::GetUUID()));
    for (const float deadline = Now() + kBoardTimeout; ScoreRequest::StillWaiting(t, deadline, {});)
        co_await eng::NextFrame{};
    const OwnRank own = t && t->success() ? ScoreProtocol::ParseRank(t->text()) : OwnRank{};
    ShowOwnRank(own, entries);
}

void LeaderboardScreen::ShowOwnRank(const OwnRank& own, const std::vector<ScoreEntry>& entries) {
    LeaderBoard* board = Board();
    const std::string name = TextUnits::Cut(TextUnits::WithoutControls(Globals::playerName), kRowNameUnits);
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

void LeaderboardScreen::SetOwnRankLine(const std::string& text) {
    if (!ownRank) return;
    ownRank->SetText(text);
    ownRank->gameObject().SetActive(!text.empty());
}

void LeaderboardScreen::RemapReferences(const eng::CloneMap& map) {
    map.Fix(menu_);
    map.Fix(boardWheel);
    map.Fix(ownRank);
}
