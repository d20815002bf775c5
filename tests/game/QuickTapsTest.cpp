// The flow controller against quick second taps, taps at the wrong moment and held arrows.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/FlowFixture.h"

namespace {

using flow_test::FlowTest;

TEST_F(FlowTest, SecondTapOnAWaitingActionIsIgnored) {
    Build();
    Button("ButtonPlay", 2, 1);
    // Only lines logged after this point are counted at the end.
    size_t before = eng::Log::Lines().size();
    TapWorld(2, 1);
    // Still inside the 0.2 s wait of the first tap, so its action is pending when the second tap
    // lands.
    Seconds(0.066f);
    TapWorld(2, 1);
    Seconds(1.0f);
    EXPECT_FALSE(mc->handMade) << "the second tap did not run the create-maze branch";
    EXPECT_FALSE(mc->menu());
    EXPECT_FALSE(mc->setDialog());
    EXPECT_EQ(maze->size, 6);
    int logged = 0;
    // The comparison adds 1 for each line that is exactly the button's name, so a second accepted
    // tap would make the sum 2.
    for (size_t i = before; i < eng::Log::Lines().size(); ++i) logged += eng::Log::Lines()[i] == "ButtonPlay";
    EXPECT_EQ(logged, 1);
}

TEST_F(FlowTest, CreateMazeBranchRunsOnlyWhileThatDialogIsOpen) {
    Build();
    // Play mode with no dialog open, which is the state a late second ButtonPlay would find.
    mc->SetMode(FlowMode::Play);
    mc->RunAction("ButtonPlay");
    Seconds(0.5f);
    EXPECT_FALSE(mc->handMade);
    EXPECT_FALSE(mc->menu());
    EXPECT_EQ(maze->size, 0) << "no level was started from play";
}

TEST_F(FlowTest, TapsWaitWhileADialogClosesOrALevelIsBuilt) {
    Build();
    Button("ButtonSet", 2, 1);
    mc->SetMode(FlowMode::Play);
    mc->OpenDeathDialog();
    Seconds(0.4f);
    ASSERT_TRUE(MainControl::IsOpen(mc->deathDialog));
    // Replay keeps menu mode until the dialog reports its closing.
    mc->RunAction("ButtonReplay");
    // These two checks pin down the moment under test: the closing clip is running while menu mode
    // would otherwise let the tap through.
    ASSERT_TRUE(mc->deathDialog->GetComponent<eng::Animation>()->IsPlaying("PanelOff"));
    ASSERT_TRUE(mc->menu());
    TapWorld(2, 1);
    // Steps frame by frame to catch the start of the build, whose exact frame depends on the
    // closing clip. The limit of 60 frames keeps a failure from looping forever.
    for (int i = 0; i < 60 && !mc->LevelBuilding(); ++i) Frames(1);
    EXPECT_FALSE(mc->setDialog()) << "a tap during the closing clip does nothing";
    ASSERT_TRUE(mc->LevelBuilding()) << "the replay is being built";
    mc->SetMode(FlowMode::Menu);  // as if a dialog had taken menu mode meanwhile
    TapWorld(2, 1);
    Seconds(0.4f);
    EXPECT_FALSE(mc->setDialog()) << "a tap while the level is built does nothing";
}

// The follow-up of an answered dialog needs two things: the dialog closed and the input free. The
// test withholds the second by forcing menu mode, then gives it back, and checks that the action
// stays pending under its name in between.
TEST_F(FlowTest, AnAnsweredDialogsFollowUpWaitsAsOneActionUntilTheInputIsBack) {
    Build();
    mc->RunAction("ButtonPlay");
    Seconds(2.0f);
    mc->OpenQuestionDialog();
    Seconds(0.3f);
    ASSERT_TRUE(MainControl::IsOpen(mc->questionDialog));
    mc->RunAction("ButtonMenu");
    EXPECT_TRUE(mc->ActionPending("ButtonMenu"));
    // Timed to fall between the closing of the dialog and the follow-up's next look; a longer wait
    // would let the main screen appear before the mode is forced.
    Seconds(0.18f);  // the dialog has closed; the follow-up has not looked yet
    ASSERT_FALSE(MainControl::IsOpen(mc->questionDialog));
    mc->SetMode(FlowMode::Menu);  // as if another dialog had taken the input meanwhile
    Seconds(0.6f);
    EXPECT_TRUE(mc->ActionPending("ButtonMenu")) << "the follow-up still waits, under its name";
    EXPECT_FALSE(mc->OnMainScreen()) << "nothing ran while a dialog held the input";
    // Play mode means that no dialog holds the input, so the next look may carry out the action.
    mc->SetMode(FlowMode::Play);
    Seconds(0.25f);
    EXPECT_FALSE(mc->ActionPending("ButtonMenu"));
    EXPECT_TRUE(mc->OnMainScreen()) << "the main screen, once";
}

TEST_F(FlowTest, ShowingTheMenuTwiceLeavesItWhereShowingItOnceDoes) {
    Build();
    // Taken as the reference, since hiding and showing must set fixed places. Moving by an offset
    // each time would let a second call push the menu away from here.
    const eng::Vec3 home = menuGUI->transform().localPosition();
    mc->BackToMainScreen();
    mc->BackToMainScreen();
    EXPECT_EQ(menuGUI->transform().localPosition(), home);
    EXPECT_EQ(controlGUI->transform().localPosition(), (eng::Vec3{0, -10, 0}));
    // The camera follows the player in play; the menu goes with it.
    camera->transform().SetPosition({7, -3, -10});
    mc->RunAction("ButtonPlay");
    // Local coordinates leave the camera's move out of the sum: hidden is 10 above home wherever
    // the camera stands.
    EXPECT_EQ(menuGUI->transform().localPosition(), (home + eng::Vec3{0, 10, 0}));
    mc->BackToMainScreen();
    EXPECT_EQ(menuGUI->transform().localPosition(), home);
}

TEST_F(FlowTest, HeldCreateMazeArrowsRepeatAndTogglesDoNot) {
    Build();
    mc->OpenSetDialog();
    Seconds(0.4f);
    Button("BtnSizeUp", 2, 1, "GameControl");
    Button("BtnKeyUp", -2, 1, "GameControl");
    // The finger is held by hand here, since TapWorld() would release it after one frame.
    eng::Vec2 size = eng::Camera::main()->WorldToScreenPoint({2, 1, 0}).xy();
    eng::Vec2 keyAt = eng::Camera::main()->WorldToScreenPoint({-2, 1, 0}).xy();

    input().FingerDown(0, size);
    Seconds(0.3f);
    EXPECT_EQ(mc->mazeSizeSet, 8) << "one step until the repeat starts";
    // Together with the 0.3 s above this makes 1 s. Nine steps of 2 on top of 6 give 24, and the
    // tolerance of 2 allows for one step more or less from frame timing.
    Seconds(0.7f);
    // Held 1 s: the first step, then one every 0.08 s from 0.4 s on: 1 + 8 steps.
    EXPECT_NEAR(mc->mazeSizeSet, 24, 2);
    input().FingerUp(0);
    Frames(1);
    // The reference is read after the release frame, so a last step in that frame is not mistaken
    // for a repeat.
    int released = mc->mazeSizeSet;
    Seconds(0.5f);
    EXPECT_EQ(mc->mazeSizeSet, released) << "nothing after the finger lifts";

    input().FingerDown(0, size);
    // Going from 24 to 60 takes 18 steps, and 3 s of holding offers over 30, so the value runs
    // into the upper limit and has to stop there.
    Seconds(3.0f);
    input().FingerUp(0);
    Frames(1);
    EXPECT_EQ(mc->mazeSizeSet, 60) << "the range still holds";

    input().FingerDown(0, keyAt);
    Seconds(1.0f);
    input().FingerUp(0);
    Frames(1);
    EXPECT_FALSE(mc->keySet) << "the key switch toggled once";
}

}  // namespace
