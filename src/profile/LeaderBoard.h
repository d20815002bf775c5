// The leaderboard list's content: its rows, top first, and the period buttons with the two
// looks the menu marks them with.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "profile/LeaderBoardItem.h"
#include "profile/ScoreProtocol.h"

namespace eng {
class Sprite;
class UILabel;
}

class LeaderBoard : public eng::Behaviour {
    TW_COMPONENT(LeaderBoard)
public:
    std::vector<eng::Handle<LeaderBoardItem>> items;

    // The period buttons in the order today, 30 days, all time, with their two looks.
    struct PeriodButton {
        eng::Handle<eng::GameObject> button;  // carries the Button2D
        eng::Handle<eng::UILabel> caption;
    };
    std::vector<PeriodButton> periodButtons;
    std::shared_ptr<eng::Sprite> periodPlain, periodMarked;
    eng::Color captionPlain{1, 1, 1, 1}, captionMarked{0, 0, 0, 1};

    // Row i shows entry i (rank i + 1, the name, the score as `formatScore` writes it)
    // when it is well formed, and is blanked when not; rows past the entries are left
    // alone, entries past the rows are not shown.
    void ShowTable(const std::vector<ScoreEntry>& entries,
                   const std::function<std::string(const std::string&)>& formatScore);

    void RemapReferences(const eng::CloneMap& map) override;
};
