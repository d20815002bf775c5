// The name panel over the game's keyboard: on every screen shape the name being typed, the
// reason a name was refused and both ways out stay above the keys.
#include <gtest/gtest.h>

#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"
#include "support/MenuShapes.h"

namespace {

using testing_support::Screen;

class NamePanelLayoutTest : public testing_support::ScreenMenuTest {};

TEST_P(NamePanelLayoutTest, TheNameItsReasonAndBothButtonsStayAboveTheKeys) {
    menu->ShowScore();
    Find("NameLabel")->GetComponent<eng::UIButton>()->onClick.Invoke();
    Frames(60);  // the keys have slid up
    Keyboard::keyboardString = "   ";
    menu->KeyboardEnter();  // refused: the reason shows
    Frames(1);
    ASSERT_TRUE(Find("NameReason")->activeInHierarchy());
    const eng::UIBox keys = menu->keyboard->keyboard->GetComponent<eng::UIRect>()->ScreenBox();
    for (const char* name : {"NameEntryText", "NameReason", "ButtonNameOk", "ButtonNameCancel"}) {
        const eng::UIBox box = Find(name)->GetComponent<eng::UIRect>()->ScreenBox();
        EXPECT_GE(box.min.y, keys.max.y) << name << " reaches down to " << box.min.y << ", the keys up to " << keys.max.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, NamePanelLayoutTest,
                         ::testing::Values(Screen{1280, 720}, Screen{1024, 768}, Screen{2400, 1080}, Screen{800, 480},
                                           Screen{2960, 1440}),
                         testing_support::ScreenName);

}  // namespace
