// The leaderboard's table: the periods, the table and own-rank requests, the rows, the
// information line and the busy wheel. Part of the menu controller, which holds the
// period state the flow reads and runs the requests' routines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "profile/ScoreProtocol.h"

namespace eng {
class GameObject;
class UILabel;
}
class LeaderBoard;
class Menu2D;

class LeaderboardScreen {
public:
    explicit LeaderboardScreen(Menu2D& menu);

    // A request gives up after this many seconds of no answer and shows the failure text.
    static constexpr float kBoardTimeout = 15.0f;
    // A row shows at most this many UTF-16 units of a name, as many as a player can type.
    static constexpr std::size_t kRowNameUnits = 15;
    // The information line's colours; the upload window's message takes them too.
    static constexpr eng::Color kInfoNormal{0.4f, 0.95f, 0.36f, 0.6f};
    static constexpr eng::Color kInfoError{1.0f, 0.39f, 0.0f, 0.7f};

    // Scene values: the wheel that turns while a table request is out, and the line under
    // the list with the player's place when their row is not shown.
    eng::Handle<eng::GameObject> boardWheel;
    eng::Handle<eng::UILabel> ownRank;

    // A period button (or the opening board): asks for `period`'s table unless it is the
    // one on show or on its way.
    void GetScoresDataUI(const std::string& period);
    eng::Routine GetScoresData(std::string period);
    // After the upload window closes: the table on show, asked for again.
    void ReloadShown();

    void ClearLeaderboard();
    // `type` 1 is an error (orange); anything else the normal green.
    void LeaderboardInfo(const std::string& str, int type);
    static std::string FormatNum(const std::string& str);
    // The board's rows from a reply: names cut to a row and cleared of control characters.
    static std::vector<ScoreEntry> RowsOf(const std::string& reply, std::size_t rows);
    void ShowOwnRank(const OwnRank& own, const std::vector<ScoreEntry>& entries);

    void RemapReferences(const eng::CloneMap& map);

private:
    // The table's content behaviour, and the scroll list's information label.
    LeaderBoard* Board() const;
    eng::UILabel* InfoLabel() const;
    void SetOwnRankLine(const std::string& text);

    eng::Handle<Menu2D> menu_;
    eng::RoutineHandle routineReload_;
    bool periodFailed_ = false;   // the last request for the period on show failed
    bool scoresStarted_ = false;  // the menu's routineGetScores has been set
};
