// The leaderboard content's period marks.
#include "profile/LeaderBoard.h"

#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "ui/Button2D.h"

void LeaderBoard::MarkPeriod(int state) {
    for (std::size_t i = 0; i < periodButtons.size(); ++i) {
        const bool marked = static_cast<int>(i) + 1 == state;
        if (Button2D* b = periodButtons[i].button.get()) {
            b->normalSpr = marked ? periodMarked : periodPlain;
            b->SetState(false);
        }
        if (eng::UILabel* l = periodButtons[i].caption.get()) l->color = marked ? captionMarked : captionPlain;
    }
}

void LeaderBoard::RemapReferences(const eng::CloneMap& map) {
    for (auto& h : items) map.Fix(h);
    for (auto& p : periodButtons) {
        map.Fix(p.button);
        map.Fix(p.caption);
    }
}
