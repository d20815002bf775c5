// The flow's named mode: what each change of mode leads to, and how the dump shows it.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "game/FlowFixture.h"

namespace {

using flow_test::FlowTest;

// Drives the flow controller through its modes and checks the mode it ends in, along with the two
// older-style flags, menu and setDialog, that are derived from it. The tests put the controller
// straight into a mode with SetMode, apply one change such as a closing dialog or a button action,
// and read the mode back. The flags alone cannot tell Menu from Paused, since both give menu true
// and setDialog false; the mode's name in the dump can.
TEST_F(FlowTest, TheDumpShowsTheModeAndBothFlagsItStandsFor) {
    struct Case {
        FlowMode mode;
        const char* name;
        bool menu, setDialog;
    };
    Build();
    for (const Case& c : {Case{FlowMode::Menu, "Menu", true, false}, Case{FlowMode::SetDialog, "SetDialog", false, true},
                          Case{FlowMode::LeavingSetDialog, "LeavingSetDialog", true, true},
                          Case{FlowMode::Play, "Play", false, false}, Case{FlowMode::Paused, "Paused", true, false}}) {
        mc->SetMode(c.mode);
        nlohmann::json out;
        mc->Dump(out);
        EXPECT_EQ(out["mode"], c.name);
        EXPECT_EQ(out["menu"], c.menu) << c.name;
        EXPECT_EQ(out["setDialog"], c.setDialog) << c.name;
        EXPECT_EQ(mc->isMenuMode(), c.menu) << c.name;
    }
}

TEST_F(FlowTest, EachWayOutOfAModeLandsInTheModeTheFlagsAlwaysGave) {
    struct Case {
        const char* what;
        FlowMode from;
        // Takes the controller as an argument because the table is filled before Build has run.
        std::function<void(MainControl&)> change;
        FlowMode to;
    };
    auto closed = [](MainControl& m) { m.DialogClosed(); };
    auto cancel = [](MainControl& m) { m.RunAction("ButtonCancel"); };
    // Works as a toggle in the rows below: from Play it pauses, while from Paused or Menu it leads
    // to Play.
    auto question = [](MainControl& m) { m.OpenQuestionDialog(); };
    auto death = [](MainControl& m) { m.OpenDeathDialog(); };
    auto resume = [](MainControl& m) { m.RunAction("ButtonContinue"); };
    const Case cases[] = {
        {"an in-game dialog closes", FlowMode::Menu, closed, FlowMode::Play},
        {"the create-maze dialog closes", FlowMode::SetDialog, closed, FlowMode::Menu},
        {"an answered dialog closes", FlowMode::LeavingSetDialog, closed, FlowMode::Menu},
        {"a stray closing in play", FlowMode::Play, closed, FlowMode::Play},
        {"cancel in a dialog", FlowMode::SetDialog, cancel, FlowMode::LeavingSetDialog},
        {"cancel with no dialog", FlowMode::Play, cancel, FlowMode::Menu},
        {"pause", FlowMode::Play, question, FlowMode::Paused},
        {"pause again", FlowMode::Paused, question, FlowMode::Play},
        {"continue", FlowMode::Paused, resume, FlowMode::Play},
        {"continue with no pause", FlowMode::Menu, resume, FlowMode::Menu},
        {"the question dialog asked for outside play", FlowMode::Menu, question, FlowMode::Play},
        {"the paused level's dialog closes after a replay", FlowMode::Paused, closed, FlowMode::Play},
        {"death", FlowMode::Play, death, FlowMode::Menu},
    };
    Build();
    for (const Case& c : cases) {
        // Resets the mode alone; dialogs or other state touched by earlier rows carry over, so a
        // row may depend on nothing but its starting mode.
        mc->SetMode(c.from);
        c.change(*mc);
        // Comparing names makes a failure print readable modes instead of bare enum values.
        EXPECT_EQ(FlowModeName(mc->mode()), FlowModeName(c.to)) << c.what;
    }
}

TEST_F(FlowTest, OpeningEitherSettingDialogTakesDialogMode) {
    Build();
    for (const char* action : {"ButtonSet", "ButtonSettings"}) {
        mc->SetMode(FlowMode::Menu);
        mc->RunAction(action);
        EXPECT_EQ(mc->mode(), FlowMode::SetDialog) << action;
        // Reports the closing directly instead of waiting for the dialog's animation, which brings
        // the controller back to Menu for the next action.
        mc->DialogClosed();
        EXPECT_EQ(mc->mode(), FlowMode::Menu) << action;
    }
}

}  // namespace
