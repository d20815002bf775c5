// The flow controller: creation, tap rules, the action table, levels and the main screen.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <ostream>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/MeshFilter.h"
#include "game/FlowFixture.h"
#include "game/LevelTable.h"

namespace {

using flow_test::FlowTest;
using flow_test::StandInMenu;

// ---- Creation -----------------------------------------------------------------------------

TEST_F(FlowTest, CreationSeedsSoundOnAndStartsTheMenuMusic) {
    Build();
    // The fallback of -1 would come back if the key were absent, so reading 1 proves that creation
    // stored it.
    EXPECT_EQ(eng::Prefs::GetInt("Audio", -1), 1);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 1.0f);
    EXPECT_EQ(music->playCount(), 1);
    EXPECT_TRUE(mc->menu());
    EXPECT_FALSE(mc->setDialog());
}

TEST_F(FlowTest, CreationWithSoundOffMutesEverything) {
    // Stored before Build, because creation reads the setting; the check below makes sure the
    // default of 1 does not overwrite it.
    eng::Prefs::SetInt("Audio", 0);
    Build();
    EXPECT_EQ(eng::Prefs::GetInt("Audio", -1), 0);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.0f);
}

// ---- Tap rules ----------------------------------------------------------------------------

TEST_F(FlowTest, MenuTapAnimatesClicksLogsAndRunsTheActionLater) {
    Build();
    eng::GameObject* b = Button("ButtonSet", 2, 1);
    // Remembers the log's length so that the search after the tap skips lines written while the
    // scene was built.
    size_t before = eng::Log::Lines().size();
    TapWorld(2, 1);
    EXPECT_TRUE(b->GetComponent<eng::Animation>()->IsPlaying("SimpleButton"));
    EXPECT_EQ(click->playCount(), 1);
    long logged = eng::Log::Find("ButtonSet", before);
    // A negative result means not found, and the next line uses the value as an index, so the test
    // must stop here.
    ASSERT_GE(logged, 0);
    EXPECT_EQ(eng::Log::Lines()[logged], "ButtonSet");
    EXPECT_FALSE(mc->setDialog()) << "the action waits 0.2 s";
    Seconds(0.2f);
    EXPECT_TRUE(mc->setDialog());
    EXPECT_FALSE(mc->menu());
}

TEST_F(FlowTest, GameControlColliderInMenuModeRunsWithoutAnimationOrClick) {
    Build();
    // The GameControl tag is what sets this button apart from the one in the test before: the
    // action still runs after its wait, but without animation or click.
    eng::GameObject* b = Button("ButtonSettings", -3, 0, "GameControl");
    TapWorld(-3, 0);
    EXPECT_FALSE(b->GetComponent<eng::Animation>()->isPlaying());
    EXPECT_EQ(click->playCount(), 0);
    Seconds(0.25f);
    EXPECT_TRUE(mc->setDialog());
}

TEST_F(FlowTest, DialogModeIgnoresCollidersNotTaggedGameControl) {
    Build();
    mc->OpenSetDialog();
    // Gives the dialog time to arrive before the tap; otherwise the test would be looking at a
    // moving dialog.
    Seconds(0.3f);
    eng::GameObject* menuButton = Button("ButtonTop", 0, 2);
    size_t lines = eng::Log::Lines().size();
    auto menu = std::make_unique<StandInMenu>();
    FlowLinks::menu = menu.get();
    TapWorld(0, 2);
    Seconds(0.3f);
    EXPECT_FALSE(menuButton->GetComponent<eng::Animation>()->isPlaying());
    EXPECT_EQ(click->playCount(), 0);
    EXPECT_EQ(eng::Log::Lines().size(), lines);
    EXPECT_EQ(menu->scoreShown, 0);
    EXPECT_TRUE(mc->setDialog());
}

TEST_F(FlowTest, DialogModeSettingButtonActsAtOnceWithAnimationAndClick) {
    Build();
    mc->OpenSetDialog();
    Seconds(0.3f);
    eng::GameObject* up = Button("BtnSizeUp", 1, 1, "GameControl");
    TapWorld(1, 1);
    // The size starts at 6 and goes up in steps of 2, so one tap gives 8.
    EXPECT_EQ(mc->mazeSizeSet, 8) << "applied in the tap, not 0.2 s later";
    EXPECT_EQ(Text(mc->sizeText), "8");
    EXPECT_TRUE(up->GetComponent<eng::Animation>()->IsPlaying("SimpleButton"));
    EXPECT_EQ(click->playCount(), 1);
    Seconds(0.3f);
    // Had the delayed action applied the button a second time, the size would now be 10.
    EXPECT_EQ(mc->mazeSizeSet, 8) << "its delayed action does nothing more";
}

TEST_F(FlowTest, FrontColliderWinsWhereButtonsOverlap) {
    Build();
    mc->OpenSetDialog();
    Seconds(0.3f);
    // The last argument is the depth, and -6 lies in front of -1. Both buttons share the same
    // spot, so depth alone decides which one gets the tap.
    Button("ButtonCancel", 0, 0, "GameControl", true, -6);
    Button("ButtonPlay", 0, 0, "Untagged", true, -1);
    TapWorld(0, 0);
    Seconds(0.25f);
    EXPECT_TRUE(mc->menu()) << "the dialog's Cancel, in front, was the one tapped";
    // Play pressed in this dialog would have set handMade, so the flag tells the two buttons apart
    // even though both lead to menu() being true.
    EXPECT_FALSE(mc->handMade);
}

TEST_F(FlowTest, TapOnNothingLogsNothingAndDoesNothing) {
    Build();
    // A live button away from the tapped point, so the test shows a miss and not merely an empty
    // scene.
    Button("ButtonSet", 3, 3);
    size_t lines = eng::Log::Lines().size();
    TapWorld(-4, -4);
    Seconds(0.3f);
    EXPECT_EQ(eng::Log::Lines().size(), lines);
    EXPECT_EQ(click->playCount(), 0);
    EXPECT_TRUE(mc->menu());
    EXPECT_FALSE(mc->setDialog());
}

TEST_F(FlowTest, TapsWaitWhileTheMenuControllerHoldsTheInput) {
    Build();
    Button("ButtonSet", 0, 0);
    auto menu = std::make_unique<StandInMenu>();
    FlowLinks::menu = menu.get();
    struct Case {
        int state;
        bool clickable;
        bool runs;
    } cases[] = {{3, true, false}, {1, true, false}, {0, false, false}, {0, true, true}};
    for (const Case& c : cases) {
        menu->state = c.state;
        menu->canClick = c.clickable;
        // Puts every row back in the same mode, whatever the row before it led to.
        mc->SetMode(FlowMode::Menu);
        TapWorld(0, 0);
        Seconds(0.25f);
        EXPECT_EQ(mc->setDialog(), c.runs) << "menuState " << c.state << " clickable " << c.clickable;
    }
}

TEST_F(FlowTest, UnknownActionIsIgnoredAfterItsWait) {
    Build();
    Button("NotAnAction", 0, 0);
    TapWorld(0, 0);
    Seconds(0.3f);
    EXPECT_TRUE(mc->menu());
    EXPECT_FALSE(mc->setDialog());
    EXPECT_FALSE(mc->handMade);
    EXPECT_EQ(menuGUI->transform().localPosition(), (eng::Vec3{0, 0, 10}));
}

TEST_F(FlowTest, PlayModeLeavesTapsToThePlayerController) {
    Build();
    mc->SetMode(FlowMode::Play);
    // Tagged GameControl so that the tap would be accepted in both menu and dialog mode; play mode
    // is then the one reason left for ignoring it.
    Button("ButtonSet", 0, 0, "GameControl");
    size_t lines = eng::Log::Lines().size();
    TapWorld(0, 0);
    Seconds(0.3f);
    EXPECT_FALSE(mc->setDialog());
    EXPECT_EQ(eng::Log::Lines().size(), lines);
}

// ---- Actions ------------------------------------------------------------------------------

TEST_F(FlowTest, CancelWithNoDialogOpenOnlySetsMenuAndClearsHandMade) {
    Build();
    mc->SetMode(FlowMode::Play);
    mc->handMade = true;
    mc->RunAction("ButtonCancel");
    // Long enough for a wrongly started closing animation to show up in the check below.
    Frames(20);
    EXPECT_TRUE(mc->menu());
    EXPECT_FALSE(mc->handMade);
    for (auto* d : {&mc->createMazeDialog, &mc->settingsDialog})
        EXPECT_FALSE((*d)->GetComponent<eng::Animation>()->isPlaying());
}

TEST_F(FlowTest, TopAndQuitReachTheMenuControllerOnlyWhenItExists) {
    Build();
    int links = 0;
    // The two links add 1 and 10, so the sum tells which ran and how often: 11 means once each,
    // while 2 or 20 would mean one ran twice.
    FlowLinks::moreGame = [&] { links += 1; };
    FlowLinks::rateGame = [&] { links += 10; };
    auto runAll = [&] {
        for (const char* action : {"ButtonTop", "ButtonQuit", "ButtonMoreGame", "ButtonRateGame"}) mc->RunAction(action);
    };
    runAll();
    EXPECT_EQ(links, 11) << "the store links need no menu controller";
    auto menu = std::make_unique<StandInMenu>();
    FlowLinks::menu = menu.get();
    runAll();
    EXPECT_EQ(menu->scoreShown, 1);
    EXPECT_EQ(menu->quitShown, 1);
    // The quit confirmation leaves the state at 1, one of the values that hold back taps on the
    // main screen.
    EXPECT_EQ(menu->state, 1);
    EXPECT_EQ(links, 22);
}

TEST_F(FlowTest, PlayFromTheMainScreenHidesTheMenuAndBuildsALevel) {
    Build();
    mc->RunAction("ButtonPlay");
    EXPECT_FALSE(mc->menu());
    // Hiding the menu means moving it to y = 10; on the main screen its local position is {0, 0,
    // 10}.
    EXPECT_EQ(menuGUI->transform().position().y, 10.0f);
    EXPECT_EQ(maze->size, 0) << "generation waits for the next physics step";
    Frames(2);
    EXPECT_EQ(maze->size, 6);
    EXPECT_TRUE(maze->keyState);
    EXPECT_FALSE(pc->handMade);
    // Building the level has begun but not finished, and the player controller must stay off until
    // then.
    EXPECT_FALSE(pc->enabled()) << "the controller waits for the level";
}

TEST_F(FlowTest, CreateMazePlayClosesTheDialogThenBuildsTheHandMadeLevel) {
    Build();
    mc->OpenSetDialog();
    Seconds(0.3f);
    // Applied directly, without taps: two size steps take 6 to 10, and the zombie and flare counts
    // each end at 1.
    for (const char* b : {"BtnSizeUp", "BtnSizeUp", "BtnZombieUp", "BtnFlareUp", "BtnTracesDwn", "BtnKeyUp"})
        mc->ApplySettingButton(b);
    mc->RunAction("ButtonPlay");
    // The dialog is still closing at this point. The controller is in the leaving mode, in which
    // both menu() and setDialog() are true, and the level starts once the closing is reported.
    EXPECT_TRUE(mc->menu());
    EXPECT_TRUE(mc->handMade);
    Seconds(0.17f);
    EXPECT_FALSE(mc->setDialog()) << "the dialog reported its closing";
    EXPECT_EQ(mc->createMazeDialog->transform().localPosition(), (eng::Vec3{0, scene::kPanelAway, 0}));
    Seconds(0.1f);
    EXPECT_FALSE(mc->menu());
    EXPECT_EQ(maze->size, 10);
    EXPECT_EQ(maze->zombies, 1);
    EXPECT_FALSE(maze->keyState);
    // The player gets the dialog's counts with the built level.
    const size_t from = eng::Log::Lines().size();
    // Searches from the index taken above, so an earlier "game ready!" cannot end the wait, and
    // gives up after 400 frames.
    for (int i = 0; i < 400 && eng::Log::Find("game ready!", from) < 0; ++i) Frames(1);
    ASSERT_GE(eng::Log::Find("game ready!", from), 0);
    EXPECT_TRUE(pc->handMade);
    EXPECT_TRUE(pc->enabled());
    EXPECT_EQ(pc->lightRocketCount, 1);
    EXPECT_EQ(pc->markCount, 2);
}

TEST_F(FlowTest, ReplayWaitsForTheDeathDialogToClose) {
    Build();
    mc->SetMode(FlowMode::Play);
    mc->OpenDeathDialog();
    Seconds(0.3f);
    // The replay has something to wait for only if the dialog is really open, so that is settled
    // first.
    ASSERT_TRUE(MainControl::IsOpen(mc->deathDialog));
    mc->RunAction("ButtonReplay");
    EXPECT_TRUE(mc->menu());
    Seconds(0.1f);
    // After 0.1 s the dialog is still on its way out, and a size of 0 shows that no level has been
    // generated yet.
    EXPECT_EQ(maze->size, 0);
    Seconds(0.4f);
    EXPECT_FALSE(mc->menu());
    EXPECT_EQ(maze->size, 6) << "restarted once the dialog had closed";
    EXPECT_FALSE(MainControl::IsOpen(mc->deathDialog));
}

TEST_F(FlowTest, MenuFromTheFinalDialogReturnsToTheMainScreen) {
    Build();
    mc->RunAction("ButtonPlay");
    Frames(3);
    eng::GameObject* part = scene().CreateObject("Tile");
    part->tag = "MazePart";
    eng::GameObject* player = scene().CreateObject("Player");
    player->tag = "Player";
    // Handles turn false once their object is destroyed, whereas raw pointers would dangle and
    // could not be tested afterwards.
    eng::Handle<eng::GameObject> partRef(part), playerRef(player);
    mc->OpenFinalDialog(0);
    Seconds(0.3f);
    mc->RunAction("ButtonMenu");
    // Going back also waits for the final dialog: play mode holds until it has closed, and the
    // main screen appears after that.
    EXPECT_FALSE(mc->menu());
    EXPECT_FALSE(mc->handMade);
    Seconds(0.3f);
    EXPECT_TRUE(mc->menu());
    EXPECT_EQ(menuGUI->transform().localPosition(), (eng::Vec3{0, 0, 10}));
    EXPECT_EQ(controlGUI->transform().position().y, -10.0f);
    EXPECT_FALSE(MainControl::IsOpen(mc->finalDialog));
    EXPECT_FALSE(partRef);
    EXPECT_FALSE(playerRef);
    EXPECT_TRUE(titleObject->activeSelf());
}

TEST_F(FlowTest, NextLevelClosesTheFinalDialogAndStartsTheNextLevel) {
    Build();
    mc->SetMode(FlowMode::Play);
    mc->OpenFinalDialog(0);
    Seconds(0.3f);
    // Changed while the dialog is already open, so the size of 8 checked below shows that the
    // counter is read when the next level starts.
    eng::Prefs::SetInt("ProgressLevel", 3);
    mc->RunAction("ButtonNextLevel");
    EXPECT_FALSE(mc->menu());
    Seconds(0.3f);
    EXPECT_EQ(maze->size, 8);
    EXPECT_FALSE(mc->menu()) << "the final dialog's closing keeps play mode";
    EXPECT_EQ(menuGUI->transform().localPosition(), (eng::Vec3{0, 0, 10})) << "the menu was never shown";
}

TEST_F(FlowTest, ClearMazeRemovesTheLevelByTagAndResetsTheStars) {
    Build();
    std::vector<eng::Handle<eng::GameObject>> doomed, kept;
    for (const char* tag : {"MazePart", "Enemy", "Blood", "Player"}) {
        eng::GameObject* o = scene().CreateObject(tag);
        o->tag = tag;
        doomed.emplace_back(o);
    }
    // These tags must survive. The object tagged Maze stays in the scene although its mesh is
    // dropped.
    for (const char* tag : {"Maze", "GameControl", "Untagged"}) {
        eng::GameObject* o = scene().CreateObject(tag);
        o->tag = tag;
        kept.emplace_back(o);
    }
    auto* filter = kept[0]->AddComponent<eng::MeshFilter>();
    // Gives the filter a mesh to lose; without it sharedMesh could be null from the start and the
    // check would prove nothing.
    filter->mesh().AddQuad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0}, {1, 1});
    // Both sources are set to the opposite of what ClearMaze must leave behind, so each check
    // needs a real change.
    music->Stop();
    ambient->Play();
    mc->ClearMaze(true);
    EXPECT_EQ(filter->sharedMesh, nullptr) << "the merged maze mesh goes";
    // Tagged objects are checked after a frame has passed, while the mesh above has to be gone as
    // soon as ClearMaze returns.
    Frames(1);
    for (auto& h : doomed) EXPECT_FALSE(h);
    for (auto& h : kept) EXPECT_TRUE(h);
    EXPECT_FALSE(pc->enabled());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(ambient->isPlaying());
    for (auto* s : {&mc->star1, &mc->star2, &mc->star3}) EXPECT_EQ((*s)->currentClip(), "Zero");
}

TEST_F(FlowTest, StarActionsPlayStarOneAndQueueTheOthers) {
    Build();
    struct Case {
        const char* action;
        const char* two;
        const char* three;
    } cases[] = {{"OneStar", "Zero", "Zero"}, {"TwoStar", "Star2", "Zero"}, {"ThreeStar", "Star2", "Star3"}};
    for (const Case& c : cases) {
        // Returns all three stars to Zero, so that a clip left from the row before cannot pass for
        // this row's result.
        mc->ClearMaze(true);
        Frames(2);
        mc->RunAction(c.action);
        Frames(1);
        EXPECT_EQ(mc->star1->currentClip(), "Star1") << c.action;
        EXPECT_EQ(mc->star2->currentClip(), c.two) << c.action;
        EXPECT_EQ(mc->star3->currentClip(), c.three) << c.action;
    }
}

// ---- Back key -----------------------------------------------------------------------------

TEST_F(FlowTest, BackKeyTakesEachScreenItsWayBack) {
    Build();
    StandInMenu menu;
    FlowLinks::menu = &menu;
    Key("escape");
    Seconds(0.25f);
    EXPECT_EQ(menu.quitShown, 1) << "main screen: quit confirmation";
    // Showing the quit confirmation set the state to 1, which would hold back the next key press;
    // this stands for the player dismissing it.
    menu.state = 0;

    mc->OpenSettingsDialog();
    Seconds(0.3f);
    Key("escape");
    Seconds(0.4f);
    EXPECT_TRUE(mc->menu());
    EXPECT_FALSE(mc->setDialog()) << "settings dialog: its Cancel";
    EXPECT_FALSE(MainControl::IsOpen(mc->settingsDialog));

    mc->RunAction("ButtonPlay");
    // A few frames get the build going, so the key below arrives in the middle of it and must have
    // no effect.
    Frames(3);
    Key("escape");
    Seconds(0.3f);
    EXPECT_FALSE(mc->menu()) << "building: the key waits";
    Seconds(2.0f);
    // Makes sure the next key press tests play mode and not the build again.
    ASSERT_FALSE(mc->LevelBuilding());
    Key("escape");
    Seconds(0.3f);
    EXPECT_FALSE(mc->menu()) << "play: left to the player controller";
    EXPECT_EQ(menu.quitShown, 1);

    mc->OpenDeathDialog();
    Seconds(0.3f);
    Key("escape");
    // Longer than the earlier waits because several steps follow one another here: the key's
    // action, the closing of the dialog and the return to the main screen.
    Seconds(0.6f);
    EXPECT_TRUE(mc->menu()) << "death dialog: its Menu, back to the main screen";
    EXPECT_EQ(menuGUI->transform().localPosition(), (eng::Vec3{0, 0, 10}));
    EXPECT_EQ(menu.quitShown, 1);
}

TEST_F(FlowTest, TheMainScreenShowsTheGoldTotalAndTheNextLevel) {
    Localizer::dict["LevelText"] = "Level";
    Globals::bestScore = 1234567;
    // The counter holds the last level reached, so a stored 3 is shown as level 4.
    eng::Prefs::SetInt("ProgressLevel", 3);
    Build();
    EXPECT_EQ(Text(mc->menuGoldText), "1.234.567$");
    EXPECT_EQ(Text(mc->menuLevelText), "Level 4");
    Globals::bestScore = 1250;
    // One more than INT_MAX would overflow, so the number shown has to stay at 2147483647.
    eng::Prefs::SetInt("ProgressLevel", INT_MAX);
    // Both texts are filled in again on returning to the main screen, which is how the new values
    // get there.
    mc->BackToMainScreen();
    EXPECT_EQ(Text(mc->menuGoldText), "1.250$");
    EXPECT_EQ(Text(mc->menuLevelText), "Level 2147483647");
}

TEST_F(FlowTest, BackKeyOnTheMainScreenOffersToQuitAfterALevel) {
    Build();
    StandInMenu menu;
    FlowLinks::menu = &menu;
    mc->RunAction("ButtonPlay");
    Seconds(2.0f);
    // The camera followed the player; the menu rides on the camera.
    camera->transform().SetPosition({3.5f, -2.5f, -10});
    mc->OpenFinalDialog(0);
    Seconds(0.3f);
    mc->RunAction("ButtonMenu");
    Seconds(0.5f);
    // Must hold with the camera away from the origin, so the menu's place has to be judged
    // relative to the camera and not in world coordinates.
    ASSERT_TRUE(mc->OnMainScreen());
    Key("escape");
    Seconds(0.25f);
    EXPECT_EQ(menu.quitShown, 1);
}

TEST_F(FlowTest, BackKeyWaitsForTheMenuControllerAndForMovingDialogs) {
    Build();
    StandInMenu menu;
    FlowLinks::menu = &menu;
    menu.state = 3;
    Key("escape");
    Seconds(0.25f);
    EXPECT_EQ(menu.quitShown, 0);
    menu.state = 0;
    mc->OpenSetDialog();
    // One frame instead of the usual 0.3 s, so the key arrives while the dialog is still moving.
    Frames(1);
    Key("escape");
    // Long enough for a Cancel to have closed the dialog, had the key been accepted.
    Seconds(0.4f);
    EXPECT_TRUE(mc->setDialog()) << "a dialog still arriving ignores the key";
}

// ---- Level table --------------------------------------------------------------------------

TEST(LevelTable, RowsGrowByTwoEveryFiveLevelsUpToSixty) {
    auto rows = LevelTable::Rows();
    ASSERT_EQ(rows.size(), 28u);
    // Starts at 2 because the first two rows, of sizes 6 and 8, break the pattern. The last row,
    // index 27, gives level 10 + 5 * 25 = 135 and size 10 + 2 * 25 = 60.
    for (size_t i = 2; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].firstLevel, 10 + 5 * static_cast<int>(i - 2));
        EXPECT_EQ(rows[i].size, 10 + 2 * static_cast<int>(i - 2));
        // Holds from row 2 on; the first two rows have a fixed zombie count, 0 and 1, so there the
        // minimum equals the maximum.
        EXPECT_LT(rows[i].zombiesMin, rows[i].zombiesMax);
        EXPECT_GE(rows[i].zombiesMin, rows[i - 1].zombiesMin);
        EXPECT_GE(rows[i].zombiesMax, rows[i - 1].zombiesMax);
    }
    EXPECT_EQ(rows.back().size, 60);
}

TEST(LevelTable, EveryRowBoundaryPicksItsRow) {
    auto rows = LevelTable::Rows();
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(LevelTable::For(rows[i].firstLevel).size, rows[i].size) << rows[i].firstLevel;
        // The level just below a boundary must still get the row before: level 10 gives size 10,
        // level 9 gives size 8.
        EXPECT_EQ(LevelTable::For(rows[i].firstLevel - 1).size, rows[i - 1].size) << rows[i].firstLevel - 1;
    }
}

// Level counter as stored, with the size and the zombie range the level must get.
struct LevelCase {
    const char* what;
    // Empty means the key is not stored at all, which is a different case from a stored 0 or a
    // negative number.
    std::optional<int> progress;
    int size;
    int zombiesMin, zombiesMax;  // inclusive
};
// GoogleTest finds this overload by name and uses it to print the parameter in its messages, in
// place of raw bytes.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.what; }

// Adds the parameter interface to the existing flow fixture, so that TEST_P can use both.
class LevelSequence : public FlowTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelSequence, StoredCounterPicksSizeZombiesAndAKey) {
    const LevelCase& c = GetParam();
    if (c.progress) eng::Prefs::SetInt("ProgressLevel", *c.progress);
    Build();
    std::set<int> seen;
    // Two hundred fixed seeds sample the zombie draw and repeat exactly on every run, so the final
    // count of distinct values cannot fail by chance.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        eng::Random::Seed(seed);
        // The round before left the controller in play mode, and ButtonPlay is meant to start each
        // level from the main screen.
        mc->SetMode(FlowMode::Menu);
        mc->RunAction("ButtonPlay");
        Frames(2);
        ASSERT_EQ(maze->size, c.size) << c.what;
        ASSERT_TRUE(maze->keyState) << c.what;
        ASSERT_GE(maze->zombies, c.zombiesMin) << c.what;
        ASSERT_LE(maze->zombies, c.zombiesMax) << c.what;
        seen.insert(maze->zombies);
    }
    // For 13 to 19 zombies the set must hold 19 - 13 + 1 = 7 values, which shows that both ends of
    // the range are drawn.
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.zombiesMax - c.zombiesMin + 1)) << c.what << ": every count drawn";
}

// Most values come in pairs on either side of a row's first level, such as 79 with size 36 and 80
// with size 38. The others cover a missing or negative counter, which gets the first row, and
// 1000, which stays on the last.
INSTANTIATE_TEST_SUITE_P(Boundaries, LevelSequence,
                         ::testing::Values(LevelCase{"absent", std::nullopt, 6, 0, 0},
                                           LevelCase{"negative", -5, 6, 0, 0}, LevelCase{"2", 2, 6, 0, 0},
                                           LevelCase{"3", 3, 8, 1, 1}, LevelCase{"9", 9, 8, 1, 1},
                                           LevelCase{"10", 10, 10, 2, 3}, LevelCase{"14", 14, 10, 2, 3},
                                           LevelCase{"15", 15, 12, 2, 3}, LevelCase{"79", 79, 36, 6, 9},
                                           LevelCase{"80", 80, 38, 7, 11}, LevelCase{"134", 134, 58, 12, 17},
                                           LevelCase{"135", 135, 60, 13, 19}, LevelCase{"1000", 1000, 60, 13, 19}),
                         [](const auto& info) {
                             // Turns the label into the test's name suffix: "10" becomes
                             // "level10", while the two word labels stay as they are.
                             std::string n = info.param.what;
                             return n == "absent" ? n : n == "negative" ? n : "level" + n;
                         });

}  // namespace
