// The more-games page on two screen shapes: the games sit inside the panel under its
// title, the close button stands clear of the last game and of the panel's frame, and a
// long description shrinks until its lines stay in its slot.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UITextLayout.h"
#include "support/MenuShapes.h"
#include "ui/LabelFit.h"

namespace {

using testing_support::Screen;

// The panel's painted frame is about this wide (canvas units); nothing should touch it,
// and the close button keeps as much from the games above it.
constexpr float kFrame = 9;
constexpr float kPanelHeight = 600;  // canvas units, as the scene builds it

class MoreGamesLayoutTest : public testing_support::ScreenMenuTest {
protected:
    eng::UIBox Box(const char* name) { return Find(name)->GetComponent<eng::UIRect>()->ScreenBox(); }
};

TEST_P(MoreGamesLayoutTest, TheGamesFitUnderTheTitleAndTheCloseButtonStandsClear) {
    menu->ShowScreen(menu->m_MoreGame.get());
    Frames(60);  // the buttons have slid in
    const eng::UIBox panel = Box("MoreGamePanel");
    const float unit = panel.height() / kPanelHeight;  // screen pixels per canvas unit
    const float frame = kFrame * unit;
    const eng::UIBox title = Box("MoreGameTitle");
    float lastBottom = title.min.y;
    for (const char* name : {"GameSlot1", "GameSlot2", "GameSlot3"}) {
        const eng::UIBox slot = Box(name);
        EXPECT_LE(slot.max.y, lastBottom) << name << " runs into what is above it";
        EXPECT_GE(slot.min.x, panel.min.x + frame) << name;
        EXPECT_LE(slot.max.x, panel.max.x - frame) << name;
        lastBottom = slot.min.y;
    }
    const eng::UIBox close = Box("ButtonMoreGameClose");
    EXPECT_GE(lastBottom - close.max.y, frame) << "the close button is " << (lastBottom - close.max.y) / unit
                                               << " units under the last game";
    EXPECT_GE(close.min.y - panel.min.y, 2 * frame) << "the close button is " << (close.min.y - panel.min.y) / unit
                                                    << " units over the panel's edge, its frame included";
}

// Shaped with the game's fonts: the lines a description wraps into, at its fitted size,
// against its rectangle's height.
class MoreGamesDescriptionTest : public testing_support::FontMenuTest {};

TEST_F(MoreGamesDescriptionTest, ALongDescriptionShrinksUntilItsLinesStayInItsSlot) {
    eng::GameObject* desc = nullptr;
    for (eng::Transform* kid : Find("GameSlot1")->transform().children())
        if (kid->gameObject().name == "Desc") desc = &kid->gameObject();
    ASSERT_NE(desc, nullptr);
    auto* label = desc->GetComponent<eng::UILabel>();
    auto* fit = desc->GetComponent<LabelFit>();
    ASSERT_NE(fit, nullptr);
    const eng::Vec2 room = desc->GetComponent<eng::UIRect>()->rectSize();
    struct Case {
        const char* text;
        bool shrinks;
    };
    const Case cases[] = {
        {"Sail a small boat between the tides.", false},
        {"Turn a maze on a cube until the way out shows, then turn it again: every face hides a passage the "
         "others lead to, and the way out moves.",
         true},
        {"Carry a lantern through mossy caves where the light grows the moss, the moss shows the way home, and "
         "the way home is never the way you came in, nor the way the lantern wants to go when the caves flood.",
         true},
    };
    float base = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label->SetText(c.text);
        fit->Fit();
        if (base == 0) base = fit->baseSize;
        const std::string lines = eng::UITextLayout::Wrap(label->text(), label->face, label->fontSize, room.x);
        const float tall = static_cast<float>(1 + std::count(lines.begin(), lines.end(), '\n')) * label->fontSize *
                           eng::UILabel::kLineSpacing;
        EXPECT_LE(tall, room.y) << "its lines at size " << label->fontSize;
        EXPECT_EQ(label->fontSize < base, c.shrinks) << "size " << label->fontSize << " of " << base;
        EXPECT_GE(label->fontSize, base * 0.6f) << "still readable";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MoreGamesLayoutTest, ::testing::Values(Screen{1280, 720}, Screen{2400, 1080}),
                         testing_support::ScreenName);

}  // namespace
