// The leaderboard list's content: its rows, top first, and the marks of the period buttons.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "profile/LeaderBoardItem.h"

namespace eng {
class Sprite;
class UILabel;
}
class Button2D;

class LeaderBoard : public eng::Behaviour {
    TW_COMPONENT(LeaderBoard)
public:
    std::vector<eng::Handle<LeaderBoardItem>> items;

    // The period buttons in the order today, 30 days, all time, with their two looks.
    struct PeriodButton {
        eng::Handle<Button2D> button;
        eng::Handle<eng::UILabel> caption;
    };
    std::vector<PeriodButton> periodButtons;
    std::shared_ptr<eng::Sprite> periodPlain, periodMarked;
    eng::Color captionPlain{1, 1, 1, 1}, captionMarked{0, 0, 0, 1};

    // Marks the button of `leaderboardState` (1 to 3); 0 marks none.
    void MarkPeriod(int state);

    void RemapReferences(const eng::CloneMap& map) override;
};
