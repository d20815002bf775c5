// The player controller's doors: a level handed over by description, the kind of level, its end.
#include "PlayerRig.h"

namespace player_test {
namespace {

// Checks how a level is handed to the player controller and taken away again: EnterLevel takes a
// LevelStartDef and returns the player or null, EndLevel takes a flag for going to the main
// screen. The tests build a def, start it through EnterLevel or StartLevel, then read the
// controller's fields, its sounds, the flow's mode and where the controls stand. Tests that start
// more than one level end the old one, destroy its player and run a frame before the next start.
class Doors : public PlayerRig {
protected:
    // Local space, so an expected place is an offset from the parent and holds wherever that
    // parent stands.
    static eng::Vec3 At(eng::GameObject* o) { return o->transform().localPosition(); }
};

TEST_F(Doors, EnteringALevelTakesThePlayerLaysOutTheControlsAndStartsPlay) {
    const LevelStartDef def = Def(20, {-9.5f, 9.5f}, {9.5f, -9.5f});
    eng::GameObject* made = pc->EnterLevel(def);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(pc->player.get(), made);
    EXPECT_EQ(made, def.player.get()) << "the player the flow handed over";
    EXPECT_EQ(made->name, "Player(Clone)");
    EXPECT_EQ(made->transform().position(), (eng::Vec3{-9.5f, 9.5f, 0}));
    EXPECT_EQ(pc->mazeSize, 20);
    EXPECT_EQ(pc->exitPos, (eng::Vec2{9.5f, -9.5f}));
    EXPECT_EQ(pc->playerBody.get(), made->GetComponent<eng::Rigidbody2D>()) << "the layout takes the body";
    // orthographicSize is half the view's height, and times the aspect it is half the width. The
    // menu button is thus expected 0.7 in from the right and top edges.
    const float h = camera->orthographicSize, w = h * camera->aspect();
    EXPECT_NEAR(At(menuButton).x, w - 0.7f, 1e-4f);
    EXPECT_NEAR(At(menuButton).y, h - 0.7f, 1e-4f);
    EXPECT_TRUE(pc->isActiveAndEnabled());
    EXPECT_EQ(pc->ammoCount, 6);
    EXPECT_EQ(pc->lightRocketCount, 1) << "20 / 15";
    EXPECT_EQ(pc->markCount, 6) << "20 x 0.3";
    EXPECT_EQ(Label("LightCountText"), "1");
}

TEST_F(Doors, WithoutAPlayerTemplateALevelHasNoPlayerAndSaysWhy) {
    // The template has to go before Def is called: the assertion below relies on a def that comes
    // without a player.
    testing_support::Rewire(*pc, [](Control2DWiring& w) { w.playerTemplate.reset(); });
    const LevelStartDef def = Def(6, {-2.5f, 2.5f}, {2.5f, -2.5f});
    ASSERT_FALSE(def.player);
    EXPECT_EQ(pc->EnterLevel(def), nullptr);
    EXPECT_FALSE(pc->player);
    // The size is taken over although no player came out, so a null result does not mean the
    // controller was left untouched.
    EXPECT_EQ(pc->mazeSize, 6);
    EXPECT_TRUE(eng::Log::Contains("playerTemplate unset"));
}

TEST_F(Doors, AHandMadeLevelKeepsItsFlaresAndMarksASequenceLevelCountsThemFromTheSize) {
    struct Case {
        bool handMade;
        int flares, marks;
        int wantFlares, wantMarks;
    };
    // The zeros in the first two cases show that a hand-made count of 0 is kept, not replaced. The
    // third hands over 7 and 11 as well, but size 30 decides: 30 / 15 = 2 flares and 30 x 0.3 = 9
    // marks.
    for (const Case c : {Case{true, 7, 0, 7, 0}, Case{true, 0, 11, 0, 11}, Case{false, 7, 11, 2, 9}}) {
        LevelStartDef def = Def(30);
        def.handMade = c.handMade;
        def.flares = c.flares;
        def.marks = c.marks;
        StartLevel(def);
        EXPECT_EQ(pc->handMade, c.handMade);
        EXPECT_EQ(pc->lightRocketCount, c.wantFlares) << "hand-made " << c.handMade;
        EXPECT_EQ(pc->markCount, c.wantMarks) << "hand-made " << c.handMade;
        EXPECT_EQ(pc->startMarks, c.wantMarks);
        pc->EndLevel(false);
        scene().Destroy(player);
        Frames(1);
    }
}

TEST_F(Doors, EndingALevelSilencesItStartsTheMusicAndHidesTheControlsOnlyForTheMainScreen) {
    for (bool toMainScreen : {false, true}) {
        StartLevel();
        const Control2DWiring& w = pc->wiring();
        // Started by hand, so that its silence after EndLevel is a change and not just a sound
        // that had never played.
        w.doorOpen->Play();
        ASSERT_TRUE(w.ambient->isPlaying());
        ASSERT_FALSE(w.music->isPlaying()) << "a level stops the menu music";
        const std::vector<eng::GameObject*> controls{pad, actionLeft, actionRight, menuButton};
        std::vector<eng::Vec3> before;
        for (eng::GameObject* o : controls) before.push_back(At(o));
        // Guards the comparison below: had the menu button stood at the hiding place already,
        // staying put and being hidden would look the same.
        ASSERT_NE(before[3], (eng::Vec3{0, -40, 0}));

        pc->EndLevel(toMainScreen);
        EXPECT_FALSE(pc->isActiveAndEnabled());
        EXPECT_TRUE(w.music->isPlaying());
        EXPECT_FALSE(w.ambient->isPlaying());
        EXPECT_FALSE(w.doorOpen->isPlaying());
        for (std::size_t i = 0; i < controls.size(); ++i)
            EXPECT_EQ(At(controls[i]), toMainScreen ? (eng::Vec3{0, -40, 0}) : before[i])
                << controls[i]->name << " to main screen " << toMainScreen;
        scene().Destroy(player);
        Frames(1);
    }
}

TEST_F(Doors, TheControllerShowsItsOwnBubbleAndReportsOnlyToTheFlowItWasHanded) {
    StartLevel();
    EXPECT_FALSE(flow->ActionPending("ShowStartBuble")) << "the bubble asks nothing of the flow";
    EXPECT_EQ(Anim(pc->wiring().buble.get())->currentClip(), "");
    Frames(12);
    EXPECT_EQ(Anim(pc->wiring().buble.get())->currentClip(), "Buble") << "0.2 s after the start";
    Tap("ButtonOpenMenu");
    EXPECT_EQ(flow->mode(), FlowMode::Paused) << "the pause button's report paused the level";
    // The flow's pause shows through frozen() while the controller's own freeze flag stays false,
    // so the flag alone does not tell whether play is halted.
    EXPECT_TRUE(pc->frozen());
    EXPECT_FALSE(pc->freeze) << "the pause is the flow's alone";
    Tap("ButtonOpenMenu");
    EXPECT_EQ(flow->mode(), FlowMode::Play);
    pc->EndLevel(false);
    scene().Destroy(player);
    Frames(1);

    // A level handed over without a flow reports nothing: the pause button only clicks.
    LevelStartDef alone = Def();
    alone.flow = nullptr;
    StartLevel(alone);
    Tap("ButtonOpenMenu");
    // The rig's flow still exists, so its mode staying at Play shows that the tap did not reach
    // it.
    EXPECT_EQ(flow->mode(), FlowMode::Play);
    EXPECT_FALSE(pc->frozen());
}

TEST_F(Doors, EndingALevelBeforeItsBubbleKeepsTheBubbleBack) {
    StartLevel();
    pc->EndLevel(true);
    // Well past the 12 frames after which a running level shows its bubble.
    Frames(20);
    EXPECT_EQ(Anim(pc->wiring().buble.get())->currentClip(), "") << "no bubble over the main screen";
}

TEST_F(Doors, UnknownOperationNamesAreRefused) {
    // A name one letter too long, an empty one and a lower-case one return false, the two real
    // names below return true: the result tells a caller whether the name was known.
    EXPECT_FALSE(pc->Call("Initiall"));
    EXPECT_FALSE(pc->Call(""));
    EXPECT_FALSE(flow->Call("initial"));
    EXPECT_TRUE(pc->Call("ShowDeathBuble"));
    EXPECT_TRUE(flow->Call("DialogClosed"));
    EXPECT_EQ(flow->mode(), FlowMode::Play) << "an in-game dialog's closing returns to play";
}

}  // namespace
}  // namespace player_test
