// The player's actions (shot, flare, mark), the pause button, and the layout of the controls.
#include <cmath>

#include "PlayerRig.h"
#include "engine/core/Time.h"

namespace player_test {
namespace {

using eng::Vec2;
using eng::Vec3;

// The flare and mark templates are added here so that tests can find their copies by name, as
// "lightRocket(Clone)" and "mark(Clone)". A shot copies pc->bullet instead, which this class does
// not set.
class Actions : public PlayerRig {
protected:
    void SetUp() override {
        // The rig's own setup has to come first, because the lines below use its scene and pc.
        PlayerRig::SetUp();
        flare = scene().CreateTemplate("lightRocket");
        markTemplate = scene().CreateTemplate("mark");
        testing_support::Rewire(*pc, [&](Control2DWiring& w) {
            w.lightRocket = flare;
            w.mark = markTemplate;
        });
    }
    eng::GameObject* flare = nullptr;
    eng::GameObject* markTemplate = nullptr;
};

// ---- Shot -------------------------------------------------------------------------------------

TEST_F(Actions, AShotCopiesTheSpawnAtTheMuzzleLookingWhereThePlayerLooks) {
    StartLevel();
    pc->angle = 90;
    // Gives the turn time to finish, since the checks below expect the shot to leave to the right.
    Frames(60);  // turned to face right
    // Sounds are compared with a count taken just before the tap, so plays from the level's start
    // do not matter.
    int fired = Plays(pc->wiring().fire);
    Tap("ButtonShoot");
    // A level started without arguments gives 6 rounds, so one shot leaves 5, in the count and on
    // the label alike.
    EXPECT_EQ(pc->ammoCount, 5);
    EXPECT_EQ(Label("AmmoCountText"), "5");
    EXPECT_EQ(Plays(pc->wiring().fire), fired + 1);
    EXPECT_EQ(AnimOf("ButtonShoot")->currentClip(), "ShootButton");
    EXPECT_EQ(Anim(player)->currentClip(), "PlayerShoot");
    eng::GameObject* shot = scene().Find("BulletSpawn(Clone)");
    ASSERT_NE(shot, nullptr);
    // The template keeps its Bullet switched off so that it stays put; the shot has to switch it
    // on in the copy alone.
    EXPECT_TRUE(shot->GetComponent<Bullet>()->enabled());
    EXPECT_FALSE(pc->bullet->GetComponent<Bullet>()->enabled());
    // It flew right, away from the player.
    EXPECT_GT(shot->transform().position().x, player->transform().position().x + 0.4f);
    EXPECT_NEAR(shot->transform().position().y, player->transform().position().y, 0.05f);
}

TEST_F(Actions, NoAmmunitionClicksAndMakesNothing) {
    StartLevel();
    pc->ammoCount = 0;
    // The count is set directly, so the label is set to match; the last check then shows that the
    // empty tap left it alone.
    pc->ammoText->SetText("0");
    int fired = Plays(pc->wiring().fire);
    int clicks = Plays(pc->wiring().noammo);
    Tap("ButtonShoot");
    // The button still plays its press clip when there is nothing to fire; what is missing is the
    // shot, its sound and the copy.
    EXPECT_EQ(AnimOf("ButtonShoot")->currentClip(), "ShootButton");
    EXPECT_EQ(Plays(pc->wiring().noammo), clicks + 1);
    EXPECT_EQ(Plays(pc->wiring().fire), fired);
    EXPECT_EQ(CountNamed("BulletSpawn(Clone)"), 0);
    EXPECT_EQ(pc->ammoCount, 0);
    EXPECT_EQ(Label("AmmoCountText"), "0");
}

TEST_F(Actions, EveryEmptyActionClicksAndChangesNothing) {
    struct Case {
        const char* button;
        const char* made;
    };
    const Case cases[] = {{"ButtonShoot", "BulletSpawn(Clone)"}, {"ButtonLight", "lightRocket(Clone)"},
                          {"ButtonMark", "mark(Clone)"}};
    StartLevel(6);
    // All three counts are emptied together, so each button in turn takes its empty path, and the
    // checks after the loop would catch a count going below zero.
    pc->ammoCount = pc->lightRocketCount = pc->markCount = 0;
    for (const Case& c : cases) {
        // Read again for each button, so every tap has to add exactly one click of its own.
        int clicks = Plays(pc->wiring().noammo);
        Tap(c.button);
        EXPECT_EQ(Plays(pc->wiring().noammo), clicks + 1) << c.button;
        EXPECT_EQ(CountNamed(c.made), 0) << c.button;
    }
    EXPECT_EQ(pc->ammoCount, 0);
    EXPECT_EQ(pc->lightRocketCount, 0);
    EXPECT_EQ(pc->markCount, 0);
}

// ---- Flare ------------------------------------------------------------------------------------

TEST_F(Actions, AFlareLeavesAlongTheFacing) {
    struct Case {
        float angle;
        float flareZ;  // the copy's turn: its +x axis along the facing
    };
    // The copy's turn is the facing less 90 degrees, wrapped into 0 to 360: facing 0 is down and
    // gives 270, 90 is right and gives 0, 180 is up and gives 90, 270 is left and gives 180.
    const Case cases[] = {{0, 270}, {90, 0}, {180, 90}, {270, 180}};
    StartLevel(60);
    // One flare for each of the four cases. With fewer, a later tap would make nothing; with more,
    // the count after the loop would not be 0.
    ASSERT_EQ(pc->lightRocketCount, 4);
    int n = 0;
    for (const Case& c : cases) {
        // Unlike in the shot test, no frames are run here for a turn: the flare has to follow the
        // angle just set.
        pc->angle = c.angle;
        int fired = Plays(pc->wiring().fire);
        Tap("ButtonLight");
        ++n;
        // Flares from earlier cases are still in the scene, so the list grows by one per tap, and
        // its last entry is taken as the new one.
        std::vector<eng::GameObject*> flares = scene().FindAll("lightRocket(Clone)");
        ASSERT_EQ(static_cast<int>(flares.size()), n) << c.angle;
        eng::GameObject* f = flares.back();
        // Compared as an angle difference, so that a turn read as 359.9999 still matches 0.
        EXPECT_NEAR(eng::DeltaAngle(f->transform().eulerAngles().z, c.flareZ), 0, 1e-3f) << c.angle;
        Vec2 d = f->transform().position().xy() - player->transform().position().xy();
        // The flare starts at the player's own position, not ahead of it; the small tolerance
        // leaves room for a little movement.
        EXPECT_LT(d.Length(), 0.05f);
        EXPECT_EQ(Plays(pc->wiring().fire), fired) << "a flare makes no shot sound";
        EXPECT_EQ(Anim(player)->currentClip(), "PlayerShoot");
    }
    EXPECT_EQ(pc->lightRocketCount, 0);
    EXPECT_EQ(Label("LightCountText"), "0");
}

// ---- Marks ------------------------------------------------------------------------------------

TEST_F(Actions, TwoMarksInOneCellMakeOne) {
    StartLevel(10, {0.3f, 0.2f});
    int clicks = Plays(pc->wiring().noammo);
    Tap("ButtonMark");
    Tap("ButtonMark");
    EXPECT_EQ(CountNamed("mark(Clone)"), 1);
    EXPECT_EQ(pc->markCount, 2);
    EXPECT_EQ(Label("MarkCountText"), "2");
    // The second tap is silent too: marking a cell twice is not treated like having no marks left.
    EXPECT_EQ(Plays(pc->wiring().noammo), clicks);
    ASSERT_EQ(pc->markPos.size(), 1u);
    // Both coordinates are worked out alike: 0.3 gives R(0.8) - 0.5 = 0.5, and 0.2 gives R(0.7) -
    // 0.5 = 0.5.
    EXPECT_EQ(pc->markPos[0], (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(scene().Find("mark(Clone)")->transform().position(), (Vec3{0.5f, 0.5f, 0}));
}

TEST_F(Actions, TheMarkGoesToTheCellCentreRoundingBordersToEven) {
    struct Case {
        Vec2 at, cell;
    };
    // A coordinate v goes to R(v + 0.5) - 0.5, where R rounds halves to the even number. So the
    // border 3.0 goes up to 3.5 while 2.0 goes down to 1.5. The last two rows lie inside cells:
    // 4.4 gives R(4.9) - 0.5 = 4.5.
    const Case cases[] = {
        {{3.0f, 0.2f}, {3.5f, 0.5f}},    // R(3.5) = 4
        {{2.0f, 0.2f}, {1.5f, 0.5f}},    // R(2.5) = 2
        {{-1.0f, -3.0f}, {-0.5f, -2.5f}},  // R(-0.5) = 0, R(-2.5) = -2
        {{0.0f, 0.0f}, {-0.5f, -0.5f}},  // R(0.5) = 0
        {{4.4f, -4.6f}, {4.5f, -4.5f}},
        {{-4.49f, 4.51f}, {-4.5f, 4.5f}},
    };
    for (const Case& c : cases) EXPECT_EQ(Control2D::MarkCell(c.at), c.cell) << c.at.x << "," << c.at.y;
}

TEST_F(Actions, AMarkOnTheBorderLandsWhereTheRoundingSays) {
    StartLevel(10, {3.0f, 0.2f});
    // Set again right before the direct call, with no frame between, so the mark is worked out
    // from exactly 3.0. At 2.999 the sum 3.499 would round to 3 and the mark would land at 2.5.
    player->transform().SetPosition({3.0f, 0.2f, 0});
    pc->PlaceMark();
    ASSERT_EQ(pc->markPos.size(), 1u);
    EXPECT_EQ(pc->markPos[0], (Vec2{3.5f, 0.5f}));
}

// ---- Pause and the end of a level ----------------------------------------------------------

TEST_F(Actions, ThePauseButtonTogglesFreezeAndTheQuestionDialog) {
    StartLevel();
    int clicks = Plays(pc->wiring().clickSound);
    Tap("ButtonOpenMenu");
    EXPECT_TRUE(pc->frozen());
    EXPECT_TRUE(flow->menu());
    EXPECT_EQ(Anim(questionDialog)->currentClip(), "PanelOn");
    EXPECT_EQ(AnimOf("ButtonOpenMenu")->currentClip(), "SimpleButton");
    EXPECT_EQ(Plays(pc->wiring().clickSound), clicks + 1);
    // Paused: the action buttons do nothing.
    Tap("ButtonShoot");
    // Still the starting 6. The same tap after resuming takes it to 5, which shows that the pause
    // blocked it.
    EXPECT_EQ(pc->ammoCount, 6);
    Tap("ButtonOpenMenu");
    EXPECT_FALSE(pc->frozen());
    EXPECT_FALSE(flow->menu());
    EXPECT_EQ(Anim(questionDialog)->currentClip(), "PanelOff");
    Tap("ButtonShoot");
    EXPECT_EQ(pc->ammoCount, 5);
}

TEST_F(Actions, ContinueResumesInOneCallWithoutReplayingThePauseButton) {
    StartLevel();
    Tap("ButtonOpenMenu");
    ASSERT_EQ(flow->mode(), FlowMode::Paused);
    // Taken after the pause tap, so that tap's own click is not counted.
    const int clicks = Plays(pc->wiring().clickSound);
    // Neither a frame nor DialogClosed() follows: play has to be back when this call returns, even
    // though the closing clip has just begun.
    flow->RunAction("ButtonContinue");
    EXPECT_EQ(flow->mode(), FlowMode::Play);
    EXPECT_FALSE(pc->frozen());
    EXPECT_EQ(Anim(questionDialog)->currentClip(), "PanelOff");
    EXPECT_EQ(Plays(pc->wiring().clickSound), clicks) << "the pause button is not pressed again";
    Tap("ButtonShoot");
    EXPECT_EQ(pc->ammoCount, 5);
}

TEST_F(Actions, LeavingAPausedLevelKeepsThePlayerStillUntilItIsCleared) {
    for (const char* answer : {"ButtonReplay", "ButtonMenu"}) {
        StartLevel();
        Tap("ButtonOpenMenu");
        ASSERT_EQ(flow->mode(), FlowMode::Paused) << answer;
        flow->RunAction(answer);
        flow->DialogClosed();  // the dialog's closing clip has ended
        EXPECT_EQ(flow->mode(), FlowMode::Play) << answer;
        // The mode is Play again while the player stays frozen, so the freeze must not be derived
        // from the flow's mode.
        EXPECT_TRUE(pc->frozen()) << answer << ": no steering or strike while the level goes";
        Tap("ButtonShoot");
        EXPECT_EQ(pc->ammoCount, 6) << answer;
        // Clears this level and its player, so the second answer starts with a fresh player and a
        // full count.
        pc->EndLevel(false);
        scene().Destroy(player);
        Frames(1);
    }
}

TEST_F(Actions, TheBackKeyPausesAPlayingLevelOnly) {
    StartLevel();
    input().KeyDown("escape");
    Frames(1);
    // The key is released for a frame, so that the next KeyDown counts as a new press.
    input().KeyUp("escape");
    Frames(1);
    EXPECT_TRUE(pc->frozen());
    EXPECT_TRUE(flow->menu());
    // While paused the key belongs to the dialogs, not to the pause button.
    input().KeyDown("escape");
    Frames(1);
    input().KeyUp("escape");
    Frames(1);
    // Had the second press worked the pause button, which toggles, the player would be moving
    // again here.
    EXPECT_TRUE(pc->frozen());
}

TEST_F(Actions, AfterTheLevelEndedNoTapDoesAnything) {
    StartLevel();
    // Sets the ended state by hand instead of playing a level to its end.
    pc->final = true;
    pc->freeze = true;
    for (const char* button : {"ButtonOpenMenu", "ButtonShoot", "ButtonLight", "ButtonMark"}) Tap(button);
    EXPECT_TRUE(pc->frozen());
    EXPECT_FALSE(flow->menu());
    EXPECT_EQ(pc->ammoCount, 6);
    EXPECT_EQ(CountNamed("mark(Clone)"), 0);
    // The pause button must not even play its press clip, so the tap is dropped before any
    // feedback.
    EXPECT_NE(AnimOf("ButtonOpenMenu")->currentClip(), "SimpleButton");
}

TEST_F(Actions, GoingToTheBackgroundPausesPlayAndSilencesTheLevel) {
    StartLevel();
    // The music is started by hand, while the ambient sound is expected to be running already;
    // both must be on for the silence below to mean anything.
    pc->wiring().music->Play();
    ASSERT_TRUE(pc->wiring().ambient->isPlaying());
    engine().SetApplicationPaused(true);
    EXPECT_TRUE(pc->frozen());
    EXPECT_TRUE(flow->menu());
    EXPECT_FALSE(pc->wiring().music->isPlaying());
    EXPECT_FALSE(pc->wiring().ambient->isPlaying());
    // Away, the level stands still: no frame, no game time.
    const float time = eng::Time::time();
    const long frame = eng::Time::frameCount();
    Frames(120);
    // Compared exactly, because 120 frames asked for in the background must not advance the clock
    // at all.
    EXPECT_EQ(eng::Time::time(), time);
    EXPECT_EQ(eng::Time::frameCount(), frame);
    engine().SetApplicationPaused(false);
    Frames(1);
    EXPECT_GT(eng::Time::frameCount(), frame);
    EXPECT_TRUE(pc->frozen()) << "comes back paused, to the question dialog";
    // Both sounds return with the application, although the level itself stays paused.
    EXPECT_TRUE(pc->wiring().ambient->isPlaying());
    EXPECT_TRUE(pc->wiring().music->isPlaying());
}

TEST_F(Actions, GoingToTheBackgroundWhilePausedKeepsTheDialog) {
    StartLevel();
    Tap("ButtonOpenMenu");
    ASSERT_TRUE(pc->frozen());
    // The pause button toggles, so running the same toggle here would close the dialog and resume
    // play behind the player's back.
    engine().SetApplicationPaused(true);
    EXPECT_TRUE(pc->frozen());
    EXPECT_TRUE(flow->menu());
    engine().SetApplicationPaused(false);
}

// ---- Layout -----------------------------------------------------------------------------------

TEST_F(Actions, TheControlsSitAtTheScreenEdgesBySide) {
    // Orthographic half-height 5 at 16:9: half-width 8.889.
    struct Case {
        int controlType, runButtonSide;
        Vec3 pad;
        bool leftActive;
        Vec3 actions;
    };
    const float w = 5.0f * 16.0f / 9.0f;
    // Side 0 puts the pad right and the actions left, side 1 the reverse. With w = 8.889 the pad's
    // x is 6.889 or -7.189, and the actions' x is -7.389 or 7.389.
    const Case cases[] = {
        {0, 0, {w - 2, -3, 0}, true, {1.5f - w, -3.5f, 0}},
        {0, 1, {1.7f - w, -3.3f, 0}, false, {w - 1.5f, -3.5f, 0}},
    };
    // The expected positions come from w, which holds at this aspect alone, so another window
    // shape stops the test here.
    ASSERT_NEAR(camera->aspect(), 16.0f / 9.0f, 1e-4f);
    for (const Case& c : cases) {
        // Both preferences are set before StartLevel(), so that the new level is laid out by them.
        eng::Prefs::SetInt("ControlType", c.controlType);
        eng::Prefs::SetInt("RunButtonSide", c.runButtonSide);
        StartLevel();
        auto near = [](Vec3 a, Vec3 b) { return (a - b).Length() < 1e-3f; };
        EXPECT_TRUE(near(pad->transform().localPosition(), c.pad)) << c.runButtonSide;
        eng::GameObject* group = c.leftActive ? actionLeft : actionRight;
        eng::GameObject* other = c.leftActive ? actionRight : actionLeft;
        EXPECT_TRUE(group->activeSelf());
        EXPECT_FALSE(other->activeSelf());
        EXPECT_TRUE(near(group->transform().localPosition(), c.actions)) << c.runButtonSide;
        // The menu button keeps its top right corner whichever side the pad is on.
        EXPECT_TRUE(near(menuButton->transform().localPosition(), Vec3{w - 0.7f, 4.3f, 0}));
        EXPECT_TRUE(pc->controlButtons);
        EXPECT_EQ(pc->playerBody.get(), player->GetComponent<eng::Rigidbody2D>());
        // Removes this case's player before the next one starts a level.
        engine().Destroy(player);
    }
    // These three check the formulas in the table against written-out numbers, not the controls
    // themselves.
    EXPECT_NEAR(w - 2, 6.889f, 1e-3f);
    EXPECT_NEAR(1.5f - w, -7.389f, 1e-3f);
    EXPECT_NEAR(w - 0.7f, 8.189f, 1e-3f);
}

TEST_F(Actions, HidingSendsEverythingFarBelowAndTiltLeavesThePadAlone) {
    StartLevel();
    pc->PlaceControlGUI(false);
    // With a half-height of 5, y = -40 lies far below the view, so the controls are out of sight
    // without being switched off.
    for (eng::GameObject* o : {pad, actionLeft, actionRight, menuButton})
        EXPECT_EQ(o->transform().localPosition(), (Vec3{0, -40, 0})) << o->name;
    // The preference is changed in the running level, so PlaceControlGUI has to read it anew.
    eng::Prefs::SetInt("ControlType", 1);
    pc->PlaceControlGUI(true);
    EXPECT_FALSE(pc->controlButtons);
    // The pad still holds its hidden position, which shows that tilt control skipped it, while the
    // actions were moved back.
    EXPECT_EQ(pad->transform().localPosition(), (Vec3{0, -40, 0}));
    EXPECT_NE(actionLeft->transform().localPosition(), (Vec3{0, -40, 0}));
}

TEST_F(Actions, AtFourByThreeTheControlsStillHugTheEdges) {
    // The size changes before the level starts, so the layout uses the new shape: w = 6.667 puts
    // the pad at 4.667, the actions at -5.167 and the menu button at 5.967.
    engine().SetWindowSize(1024, 768);
    const float w = 5.0f * 4.0f / 3.0f;
    StartLevel();
    EXPECT_NEAR(pad->transform().localPosition().x, w - 2, 1e-3f);
    EXPECT_NEAR(actionLeft->transform().localPosition().x, 1.5f - w, 1e-3f);
    EXPECT_NEAR(menuButton->transform().localPosition().x, w - 0.7f, 1e-3f);
    // The pad still steers through the touch path at the new size.
    Down(0, "ButtonLeft");
    // The finger is not lifted, so the button is still held when the direction is read.
    Frames(3);
    EXPECT_EQ(pc->moveDir, (Vec3{-1, 0, 0}));
}

}  // namespace
}  // namespace player_test
