// The player controller's level start, touch and tilt steering, facing and camera follow.
#include <cmath>
#include <vector>

#include "PlayerRig.h"
#include "engine/core/Time.h"

namespace player_test {
namespace {

using eng::Vec2;
using eng::Vec3;

// Drives the controller through simulated fingers and tilt and checks what comes out: moveDir, the
// facing angle, button and walk animations, footsteps, body velocity and the camera's place. A
// test normally starts a level, sets the input, runs a few frames and then reads the results,
// because touches are read after a frame's physics steps and the push follows later. Preferences
// such as ControlType, and objects the start counts, have to be in place before StartLevel. The
// tests of CalcAngle and of the maze-size counts set the fields by hand and call the method
// directly.
class Movement : public PlayerRig {};

// ---- Level start -------------------------------------------------------------------------

TEST_F(Movement, FlaresAndMarksFollowTheMazeSize) {
    struct Case {
        int size, flares, marks;
    };
    // The sizes sit on both sides of the steps. Flares are size / 15 cut down: 28 gives 1, 30
    // gives 2. Marks are size x 0.3 rounded to the nearest: 14 gives 4.2, so 4, and 16 gives 4.8,
    // so 5.
    const Case cases[] = {{6, 0, 2},   {10, 0, 3},  {14, 0, 4},  {16, 1, 5},  {20, 1, 6},
                          {28, 1, 8},  {30, 2, 9},  {40, 2, 12}, {44, 2, 13}, {46, 3, 14},
                          {58, 3, 17}, {60, 4, 18}};
    for (const Case& c : cases) {
        pc->mazeSize = c.size;
        pc->handMade = false;
        // Emptied on each pass, so the 6 checked below must come from Initial and not from the
        // pass before.
        pc->ammoCount = 0;
        pc->Initial();
        EXPECT_EQ(pc->lightRocketCount, c.flares) << "size " << c.size;
        EXPECT_EQ(pc->markCount, c.marks) << "size " << c.size;
        EXPECT_EQ(pc->startMarks, c.marks) << "size " << c.size;
        EXPECT_EQ(pc->ammoCount, 6) << "size " << c.size;
        EXPECT_EQ(Label("LightCountText"), std::to_string(c.flares));
        EXPECT_EQ(Label("MarkCountText"), std::to_string(c.marks));
        EXPECT_EQ(Label("AmmoCountText"), "6");
    }
}

TEST_F(Movement, HandMadeLevelKeepsTheDialogCountsButNotTheAmmunition) {
    pc->ammoCount = 2;
    // Size 60 would give 4 flares and 18 marks by itself, so the 7 and 0 checked below can only be
    // the def's own numbers.
    LevelStartDef def = Def(60);
    def.handMade = true;
    def.flares = 7;
    def.marks = 0;
    StartLevel(def);
    EXPECT_EQ(pc->lightRocketCount, 7);
    EXPECT_EQ(pc->markCount, 0);
    EXPECT_EQ(pc->startMarks, 0);
    EXPECT_EQ(pc->ammoCount, 6);
}

TEST_F(Movement, InitialClearsTheLevelStateAndReadsTheWorld) {
    eng::Prefs::SetInt("ProgressLevel", 4);
    // The zombies and the key copy must exist before the start, which counts the one and looks for
    // the other. A zombie made later would not be in the zombieCount read here.
    for (int i = 0; i < 3; ++i) scene().CreateObject("Zombie")->tag = "Enemy";
    scene().CreateObject("ItemKey(Clone)");
    // The fields are given values a fresh level must not have, so a reset that Initial skipped
    // shows up as a failure.
    pc->final = pc->freeze = pc->key = pc->bubleOn = true;
    pc->goldCollected = 99;
    pc->itemsCollected = 3;
    pc->markPos.push_back({0.5f, 0.5f});
    pc->angle = 180;
    StartLevel(10);
    EXPECT_FALSE(pc->final);
    EXPECT_FALSE(pc->freeze);
    EXPECT_FALSE(pc->key);
    EXPECT_FALSE(pc->bubleOn);
    EXPECT_TRUE(pc->isKeyNeeded);
    EXPECT_EQ(pc->zombieCount, 3);
    EXPECT_EQ(pc->goldCollected, 0);
    EXPECT_EQ(pc->itemsCollected, 0);
    EXPECT_TRUE(pc->markPos.empty());
    EXPECT_EQ(pc->curLevel, 4);
    EXPECT_TRUE(pc->bullet);
    EXPECT_EQ(pc->bullet->name, "BulletSpawn");
    EXPECT_FALSE(pc->wiring().music->isPlaying());
    EXPECT_TRUE(pc->wiring().ambient->isPlaying());
    EXPECT_EQ(Plays(pc->wiring().doorClose), 1);
}

TEST_F(Movement, NoKeyCopyMeansTheExitNeedsNoKey) {
    StartLevel(10);
    // The counterpart of the test above: with no ItemKey(Clone) in the scene at the start, the
    // exit is open from the beginning.
    EXPECT_FALSE(pc->isKeyNeeded);
    EXPECT_EQ(pc->zombieCount, 0);
}

// ---- Button steering ------------------------------------------------------------------------

TEST_F(Movement, AFingerOnAPadButtonPushesThatWayAndLightsIt) {
    struct Case {
        const char* button;
        Vec2 dir;
        float angle;
    };
    // Angles count counter-clockwise from facing down: down 0, right 90, up 180, left 270.
    const Case cases[] = {{"ButtonDown", {0, -1}, 0},
                          {"ButtonUp", {0, 1}, 180},
                          {"ButtonRight", {1, 0}, 90},
                          {"ButtonLeft", {-1, 0}, 270}};
    StartLevel();
    for (const Case& c : cases) {
        // Takes away the speed left from the previous button, so the velocity read below comes
        // from this push.
        body->SetVelocity({0, 0});
        Down(0, c.button);
        Frames(3);
        EXPECT_EQ(pc->moveDir, (Vec3{c.dir, 0})) << c.button;
        EXPECT_EQ(pc->angle, c.angle) << c.button;
        EXPECT_EQ(pc->lastButtonPlay.get(), AnimOf(c.button)) << c.button;
        EXPECT_EQ(AnimOf(c.button)->currentClip(), "ButtonOn") << c.button;
        EXPECT_TRUE(Anim(player)->IsPlaying("PlayerWalk")) << c.button;
        EXPECT_TRUE(pc->wiring().running->isPlaying()) << c.button;
        Vec2 v = body->velocity();
        // The dot product is the speed along the pushed direction. One check thus serves all four
        // buttons, and a push the wrong way comes out negative.
        EXPECT_GT(Vec2::Dot(v, c.dir), 0.1f) << c.button;
        input().FingerUp(0);
        Frames(1);
    }
}

TEST_F(Movement, MovingToAnotherPadButtonTurnsTheOldOneOff) {
    StartLevel();
    Down(0, "ButtonUp");
    Frames(2);
    // The finger slides across without lifting, so the old button has to go off because the target
    // changed, not because a touch ended.
    input().FingerMove(0, ScreenOf("ButtonRight"));
    Frames(2);
    EXPECT_EQ(AnimOf("ButtonUp")->currentClip(), "ButtonOff");
    EXPECT_EQ(AnimOf("ButtonRight")->currentClip(), "ButtonOn");
    EXPECT_EQ(pc->angle, 90);
}

TEST_F(Movement, NoFingerStopsTheForceAtTheNextStepAndTheBodyCoastsToRest) {
    StartLevel();
    Down(0, "ButtonRight");
    Frames(30);
    float moving = body->velocity().x;
    // Makes sure the body is really moving first; otherwise the slowing and the rest checked below
    // would pass on a body that never left its place.
    ASSERT_GT(moving, 1.0f);
    // The frame the finger leaves still lists it (ended); the next one reads no finger,
    // and the physics step after that drops the force.
    input().FingerUp(0);
    Frames(3);
    EXPECT_EQ(pc->moveDir, Vec3{});
    EXPECT_FALSE(pc->lastButtonPlay);
    EXPECT_EQ(AnimOf("ButtonRight")->currentClip(), "ButtonOff");
    EXPECT_FALSE(pc->isTouch);
    EXPECT_FALSE(Anim(player)->IsPlaying("PlayerWalk"));
    EXPECT_FALSE(pc->wiring().running->isPlaying());
    float coasting = body->velocity().x;
    EXPECT_LT(coasting, moving);
    // A further second with no force: drag alone has to bring the body to rest, as nothing sets
    // its velocity to zero.
    Frames(60);
    EXPECT_LT(std::abs(body->velocity().x), 0.01f);
}

TEST_F(Movement, AFingerOnShootFiresOnceAndDoesNotSteer) {
    StartLevel();
    Down(0, "ButtonShoot");
    // The finger rests on the button for 20 frames, yet one bullet leaves and the ammunition goes
    // from 6 to 5: a shot belongs to the landing of a finger, not to the frames it is held.
    Frames(20);
    EXPECT_EQ(CountNamed("BulletSpawn(Clone)"), 1);
    EXPECT_EQ(pc->ammoCount, 5);
    EXPECT_EQ(pc->moveDir, Vec3{});
    EXPECT_FALSE(pc->wiring().running->isPlaying());
    EXPECT_LT(body->velocity().Length(), 1e-4f);
}

TEST_F(Movement, AControlThatIsNoButtonWalksWithoutForceFacingDown) {
    StartLevel();
    // Turned away from 0 beforehand, so the 0 checked below has to be set by the steering. A zero
    // moveDir gives angle 0, which is facing down.
    pc->angle = 90;
    int steps = Plays(pc->wiring().running);
    Down(0, "PadHub");
    Frames(40);
    EXPECT_TRUE(Anim(player)->IsPlaying("PlayerWalk"));
    // The footsteps start once and go on: the empty second finger (probed at the screen's
    // corner) does not stop what the first one keeps going.
    EXPECT_EQ(Plays(pc->wiring().running), steps + 1);
    EXPECT_TRUE(pc->wiring().running->isPlaying());
    EXPECT_EQ(pc->moveDir, Vec3{});
    EXPECT_EQ(pc->angle, 0);
    EXPECT_LT(body->velocity().Length(), 1e-4f);
    EXPECT_NEAR(eng::DeltaAngle(player->transform().eulerAngles().z, 0), 0, 1.0f);
}

TEST_F(Movement, SecondFingerOnLeftSteersWhileTheFirstRestsOnAnActionButton) {
    StartLevel();
    Down(0, "ButtonMark");
    // One frame lets the first finger be read alone, so the second lands while the first is
    // already resting.
    Frames(1);
    Down(1, "ButtonLeft");
    Frames(5);
    EXPECT_EQ(pc->moveDir, (Vec3{-1, 0, 0}));
    EXPECT_EQ(pc->angle, 270);
    EXPECT_LT(body->velocity().x, -0.1f);
}

// At 30 frames a second two physics steps often fall in one frame; the second must steer
// as the first did.
TEST_F(Movement, ASecondFingerOnThePadWalksAsFarAsAFirstOne) {
    struct Case {
        const char* name;
        std::vector<const char*> fingers;
    } cases[] = {{"pad alone", {"ButtonLeft"}},
                 {"shoot button, then pad", {"ButtonShoot", "ButtonLeft"}},
                 {"mark button, then pad", {"ButtonMark", "ButtonLeft"}}};
    // Holds the distance walked in the first case as the yardstick for the others, so the
    // pad-alone case has to stay first in the table.
    float alone = 0;
    for (const Case& c : cases) {
        StartLevel();
        for (int f = 0; f < static_cast<int>(c.fingers.size()); ++f) Down(f, c.fingers[f]);
        // The touches are read after the frame's physics steps: the walk starts a frame later.
        for (int i = 0; i < 2; ++i) engine().Frame(1.0f / 30);
        const float x0 = player->transform().position().x;
        // Counted once the walk is under way; an equal count after 12 more frames means the loop
        // was neither stopped and started nor played anew.
        const int footsteps = Plays(pc->wiring().running);
        for (int i = 0; i < 12; ++i) engine().Frame(1.0f / 30);  // 0.4 s
        // Walking left lowers x, so start minus end gives a positive distance.
        const float walked = x0 - player->transform().position().x;
        if (alone == 0) alone = walked;
        EXPECT_GT(walked, 0.1f) << c.name;
        // 0.4 s holds 20 physics steps, give or take one by where the step clock stands.
        EXPECT_NEAR(walked, alone, 0.06f * alone) << c.name;
        EXPECT_EQ(Plays(pc->wiring().running), footsteps) << c.name << ": the footsteps loop never restarts";
        EXPECT_TRUE(pc->wiring().running->isPlaying()) << c.name;
        EXPECT_TRUE(pc->isTouch) << c.name;
        for (int f = 0; f < static_cast<int>(c.fingers.size()); ++f) input().FingerUp(f);
        Frames(2);
        scene().Destroy(player);
        Frames(1);
    }
}

TEST_F(Movement, TwoFingersLandingTogetherRunBothActionsShotFirst) {
    // Size 20 gives exactly one flare (20 / 15), so a count of 0 after one frame shows that the
    // light button's action ran along with the shot.
    StartLevel(20);
    Down(0, "ButtonShoot");
    Down(1, "ButtonLight");
    Frames(1);
    EXPECT_EQ(pc->ammoCount, 5);
    EXPECT_EQ(pc->lightRocketCount, 0);
    EXPECT_EQ(CountNamed("BulletSpawn(Clone)"), 1);
}

TEST_F(Movement, ThreeFingersKeepTheLastSteering) {
    StartLevel();
    Down(0, "ButtonUp");
    Frames(2);
    // Kept to show that with three fingers down the stored position is left as it was: fingerPos
    // stays, fingerPos1 stays zero, and the push upwards goes on from the old reading.
    Vec2 held = pc->fingerPos;
    Down(1, "ButtonShoot");
    Down(2, "ButtonLeft");
    Frames(3);
    EXPECT_TRUE(pc->isTouch);
    EXPECT_EQ(pc->fingerPos, held);
    EXPECT_EQ(pc->fingerPos1, Vec2{});
    EXPECT_EQ(pc->moveDir, (Vec3{0, 1, 0}));
    EXPECT_EQ(pc->ammoCount, 6);  // the new fingers were never read
}

TEST_F(Movement, PausedButtonModeStopsSteering) {
    StartLevel();
    Down(0, "ButtonUp");
    Frames(2);
    // The finger stays on the button, so it is the freeze and not a lifted finger that clears
    // moveDir and lastButtonPlay.
    pc->freeze = true;
    Frames(2);
    EXPECT_EQ(pc->moveDir, Vec3{});
    EXPECT_FALSE(pc->lastButtonPlay);
}

// ---- Tilt steering ---------------------------------------------------------------------------

TEST_F(Movement, TiltSteersInProportionOutsideTheDeadSquare) {
    struct Case {
        Vec3 tilt;
        Vec2 dir;
        float angle;
        bool walks;
    };
    // Below 0.1 g the tilt is multiplied by 10: 0.06 becomes 0.6. Beyond that it is brought to
    // length 1: (0.3, 0.4) has length 0.5 and becomes (0.6, 0.8). In the last row x comes to only
    // 0.37, too little to decide the facing, so y turns the player to 180.
    const Case cases[] = {
        {{0.03f, -0.04f, 0}, {0, 0}, 45, false},        // dead square: nothing moves, facing kept
        {{0.06f, 0, 0}, {0.6f, 0}, 90, true},            // proportional below 0.1 g
        {{0.3f, 0.4f, 0}, {0.6f, 0.8f}, 90, true},       // normalised, x wins the facing
        {{0, -0.5f, 0}, {0, -1}, 0, true},
        {{-0.2f, 0.2f, 0}, {-0.7071068f, 0.7071068f}, 270, true},
        {{0.2f, 0.5f, 0}, {0.3713907f, 0.9284767f}, 180, true},
    };
    // Has to be stored before the start; the assertion after StartLevel makes sure the level
    // really runs on tilt.
    eng::Prefs::SetInt("ControlType", 1);
    StartLevel();
    ASSERT_FALSE(pc->controlButtons);
    for (const Case& c : cases) {
        // A facing that none of the directions produces, so the dead-square row can tell a kept
        // angle from one worked out as 0.
        pc->angle = 45;
        body->SetVelocity({0, 0});
        input().SetAcceleration(c.tilt);
        Frames(2);
        EXPECT_NEAR(pc->moveDir.x, c.dir.x, 1e-5f) << c.tilt.x << "," << c.tilt.y;
        EXPECT_NEAR(pc->moveDir.y, c.dir.y, 1e-5f) << c.tilt.x << "," << c.tilt.y;
        EXPECT_EQ(pc->angle, c.angle) << c.tilt.x << "," << c.tilt.y;
        EXPECT_EQ(Anim(player)->IsPlaying("PlayerWalk"), c.walks);
        EXPECT_EQ(pc->wiring().running->isPlaying(), c.walks);
    }
}

TEST_F(Movement, TiltForceScalesWithTheSpeed) {
    // A constant force F settles at the speed F / (mass x drag).
    eng::Prefs::SetInt("ControlType", 1);
    StartLevel();
    input().SetAcceleration(Vec3{0.06f, 0, 0});
    // Three seconds, long enough for the speed to settle within the 2 % allowed below.
    Frames(180);
    // The tilt of 0.06 g is in the proportional range, so it pushes with 0.6 of kSpeed. A tilt
    // beyond 0.1 g would give the full force and not test the scaling.
    float expected = 0.6f * kSpeed / (body->mass() * kDrag);
    EXPECT_NEAR(body->velocity().x, expected, expected * 0.02f);
    EXPECT_NEAR(body->velocity().y, 0, 1e-4f);
}

TEST_F(Movement, FrozenTiltStopsWalkingButStillTurns) {
    eng::Prefs::SetInt("ControlType", 1);
    StartLevel();
    input().SetAcceleration(Vec3{0.5f, 0, 0});
    Frames(3);
    // The target angle is set within three frames while the body has hardly begun to turn, so the
    // rest of the turn falls into the frozen time.
    ASSERT_EQ(pc->angle, 90);
    pc->freeze = true;
    Frames(30);
    EXPECT_EQ(pc->moveDir, Vec3{});
    EXPECT_FALSE(Anim(player)->IsPlaying("PlayerWalk"));
    EXPECT_FALSE(pc->wiring().running->isPlaying());
    EXPECT_NEAR(eng::DeltaAngle(player->transform().eulerAngles().z, 90), 0, 1.0f);
}

// ---- Facing --------------------------------------------------------------------------------

TEST_F(Movement, CalcAngleLetsTheXAxisWinDiagonals) {
    struct Case {
        Vec3 dir;
        float angle;
    };
    // The x axis decides once it is large enough: 0.6 gives 90 even against a y of 0.8, while 0.5
    // and -0.4 leave the choice to y and give 180. No direction at all gives 0.
    const Case cases[] = {
        {{0, 0, 0}, 0},        {{0, -1, 0}, 0},          {{1, 0, 0}, 90},          {{0, 1, 0}, 180},
        {{-1, 0, 0}, 270},     {{1, 1, 0}, 90},          {{-1, -1, 0}, 270},       {{0.5f, 0.8660254f, 0}, 180},
        {{0.6f, 0.8f, 0}, 90}, {{-0.4f, 0.9165f, 0}, 180}, {{3, -4, 0}, 90}};
    for (const Case& c : cases) {
        pc->moveDir = c.dir;
        pc->CalcAngle();
        EXPECT_EQ(pc->angle, c.angle) << c.dir.x << "," << c.dir.y;
    }
}

TEST_F(Movement, TheBodyTurnsAlongTheShorterArc) {
    StartLevel();
    pc->angle = 270;
    // Read early in the turn, when the two ways still differ: the short one passes through the
    // 300s, the long one would still be at a small angle.
    Frames(3);
    // From 0 towards 270 the short way is clockwise, through 359.
    float z = player->transform().eulerAngles().z;
    EXPECT_GT(z, 300.0f);
    Frames(60);
    // DeltaAngle compares around the circle, so values on either side of a full turn count as
    // close.
    EXPECT_NEAR(eng::DeltaAngle(player->transform().eulerAngles().z, 270), 0, 0.5f);
}

TEST_F(Movement, PlayBtAnimLightsOneButtonAtATime) {
    StartLevel();
    eng::Animation* up = AnimOf("ButtonUp");
    eng::Animation* down = AnimOf("ButtonDown");
    pc->PlayBtAnim(up);
    EXPECT_EQ(up->currentClip(), "ButtonOn");
    // Passing the button that is already remembered in lastButtonPlay must not switch it off on
    // the way to lighting it again.
    pc->PlayBtAnim(up);  // already lit: nothing new
    EXPECT_EQ(up->currentClip(), "ButtonOn");
    pc->PlayBtAnim(down);
    EXPECT_EQ(up->currentClip(), "ButtonOff");
    EXPECT_EQ(down->currentClip(), "ButtonOn");
    // Null stands for no button: the lit one goes off and lastButtonPlay is cleared, which is the
    // state expected when no finger is down.
    pc->PlayBtAnim(nullptr);
    EXPECT_EQ(down->currentClip(), "ButtonOff");
    EXPECT_FALSE(pc->lastButtonPlay);
}

// ---- Camera ---------------------------------------------------------------------------------

TEST_F(Movement, TheCameraTrailsThePlayerAtItsOwnDepth) {
    // The player starts away from the centre, so the camera has a way to go. It follows in x and y
    // alone; if it took over the player's z of 0, its depth of -10 would be lost.
    StartLevel(10, {-4.5f, 4.5f});
    Vec3 start = cameraObject->transform().position();
    EXPECT_EQ(start.z, -10);
    Frames(120);
    Vec3 cam = cameraObject->transform().position();
    EXPECT_NEAR(cam.x, -4.5f, 0.05f);
    EXPECT_NEAR(cam.y, 4.5f, 0.05f);
    EXPECT_EQ(cam.z, -10);
}

TEST_F(Movement, ADisabledControllerDoesNothing) {
    StartLevel();
    Down(0, "ButtonRight");
    Frames(2);
    pc->SetEnabled(false);
    // The finger leaves while the controller is off, so nobody reads it: moveDir and isTouch keep
    // their last values instead of being cleared.
    input().FingerUp(0);
    Frames(2);
    EXPECT_EQ(pc->moveDir, (Vec3{1, 0, 0}));
    EXPECT_TRUE(pc->isTouch);
}

}  // namespace
}  // namespace player_test
