// The menu controller with its real screens: the click block, the menu state against
// world taps, the rate prompt over launches, the banner, the leaderboard fade, the back key.
#include <gtest/gtest.h>

#include <climits>

#include "engine/automation/ScreenLocator.h"
#include "engine/core/Prefs.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvasGroup.h"
#include "engine/ui/UIInputDispatcher.h"
#include "engine/ui/UISystem.h"
#include "game/FlowFixture.h"
#include "scene/MenuOverlayScene.h"
#include "ui/Button2D.h"
#include "ui/Menu2D.h"
#include "ui/MenuBanner.h"
#include "ui/PressLook.h"
#include "engine/ui/UIImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "ui/UiElement.h"
#include "ui/UploadWindow.h"

namespace {

// Drives the menu controller in a running engine and judges it by the state it leaves behind: its
// state number, whether clicks are let through, whether the dispatcher object is on, and the fade
// values. The main fixture adds the overlays and one world button to the flow scene; the tests
// then call the controller, tap or press back, and step time forward before looking again. The
// rate prompt tests instead rebuild the whole engine over the same preferences, so that each
// rebuild counts as a launch. Banner, globals and outgoing links are static, so the fixtures and
// tests have to reset them.
class CountingBanner : public MenuBanner {
public:
    bool shown = true;
    int destroyed = 0;
    int requested = 0;
    bool HasBanner() const override { return shown; }
    void DestroyBanner() override {
        // Lowering the flag makes HasBanner() answer false from here on, and RequestBanner() does
        // not raise it again.
        shown = false;
        ++destroyed;
    }
    void RequestBanner() override { ++requested; }
};

class Menu2DTest : public flow_test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine().AddSystem<eng::UISystem>();
        // This static outlives a test's engine, so a lock left on by an earlier test would carry
        // over into this one.
        Button2D::playLocked = false;
    }
    void TearDown() override {
        // The banner is a local of the test body and is already gone by now. The pointer to it is
        // dropped before the engine is torn down, so that nothing can call through it on the way
        // out.
        Menu2D::banner = nullptr;
        FlowTest::TearDown();
    }
    // The flow scene with the menu object (Globals, the overlays) and one world button.
    void BuildWithMenu() {
        // The menu object, its globals and the button all exist before Build() runs. The button
        // sits at (2, 0), the point the tap test aims at.
        eng::GameObject* menuObject = scene().CreateObject("Menu");
        menuObject->AddComponent<Globals>();
        menu = scene::BuildMenuOverlays(*menuObject).menu;
        Button("ButtonSet", 2, 0);
        Build();
    }
    // Needs a log line equal to the whole name. The log keeps earlier lines, so a caller that taps
    // repeatedly must clear it first, or an old tap would count as a new one.
    bool Tapped(const std::string& name) {
        for (const auto& line : eng::Log::Lines())
            if (line == name) return true;
        return false;
    }
    // Reads the object's own switch. It goes through menu, so BuildWithMenu() must have run.
    bool EventSystemOn() const { return menu->m_EventSystem->activeSelf(); }

    // Null until BuildWithMenu(); a test that calls plain Build() must not use it. The scene owns
    // the object.
    Menu2D* menu = nullptr;
};

TEST_F(Menu2DTest, RegistersItselfAndStartsWithTheDispatcherOff) {
    BuildWithMenu();
    EXPECT_EQ(Menu2D::Instance, menu);
    EXPECT_EQ(Globals::menu, menu);
    EXPECT_NE(FlowLinks::menu, nullptr);
    EXPECT_FALSE(EventSystemOn());
    EXPECT_EQ(menu->menuState, 0) << "first launch: no rate prompt";
    EXPECT_TRUE(menu->CanClick());
}

TEST_F(Menu2DTest, WorldTapsWaitForTheClickBlockAndForTheMainMenuState) {
    BuildWithMenu();
    struct Case {
        const char* what;
        int state;
        float secondsAfterChange;
        bool reaches;
    };
    // The first three rows vary only the wait in state 0, which puts the end of the block between
    // 0.25 s and 0.4 s. The last two wait a full second, so the block is long over and only the
    // state can hold the tap back.
    const Case cases[] = {
        {"right after a screen change", 0, 0.1f, false},
        {"0.25 s after", 0, 0.25f, false},
        {"past the block", 0, 0.4f, true},
        {"an overlay has the input", 1, 1.0f, false},
        {"name entry", 31, 1.0f, false},
    };
    for (const Case& c : cases) {
        eng::Log::Clear();
        menu->HideScreen(menu->nameConfirmPanel.get());  // a screen change that keeps the state
        menu->SetMenuState(c.state);
        Seconds(c.secondsAfterChange);
        TapWorld(2, 0);
        EXPECT_EQ(Tapped("ButtonSet"), c.reaches) << c.what;
        // Back to state 0 and past the block, so no case inherits anything from the one before it.
        menu->SetMenuState(0);
        Seconds(0.5f);
    }
}

TEST_F(Menu2DTest, ScreensSwitchTheDispatcherAndTheStateBothWays) {
    BuildWithMenu();
    UiElement* quit = menu->m_Quit.get();
    menu->ShowQuitConfirm();
    EXPECT_EQ(menu->menuState, 1);
    EXPECT_TRUE(EventSystemOn());
    EXPECT_TRUE(quit->gameObject().activeSelf());
    // Clicks are blocked from the moment the screen is shown, while the state and the dispatcher
    // have already switched; half a second later the block and the fade-in are both over.
    EXPECT_FALSE(menu->clickable);
    Seconds(0.5f);
    EXPECT_TRUE(menu->clickable);
    EXPECT_FLOAT_EQ(quit->gameObject().GetComponent<eng::UICanvasGroup>()->alpha, 1.0f);
    // Hiding gives the state and the dispatcher back at once, but the object stays on to be seen
    // fading.
    menu->HideScreen(quit);
    EXPECT_EQ(menu->menuState, 0);
    EXPECT_FALSE(EventSystemOn());
    EXPECT_TRUE(quit->gameObject().activeSelf()) << "switched off only once the fade is over";
    Seconds(0.5f);
    EXPECT_FALSE(quit->gameObject().activeSelf());
    // The name confirmation is no overlay: it leaves the state and the dispatcher alone.
    menu->SetMenuState(32);
    menu->ShowScreen(menu->nameConfirmPanel.get());
    EXPECT_FALSE(EventSystemOn());
    menu->HideScreen(menu->nameConfirmPanel.get());
    EXPECT_EQ(menu->menuState, 32);
}

TEST_F(Menu2DTest, EmptyScreensDoNothingButTheirFirstStep) {
    BuildWithMenu();
    // A state other than 0 is set first, so a hide that wrongly reset it would be noticed. No time
    // passes before the check on clickable, so a click block started by a null screen would show
    // too.
    menu->SetMenuState(3);
    menu->ShowScreen(nullptr);
    menu->HideScreen(nullptr);
    EXPECT_EQ(menu->menuState, 3);
    EXPECT_TRUE(menu->clickable);
}

// The leaderboard and the upload are parts of the controller: a copy's parts work for the copy.
TEST_F(Menu2DTest, ACopysLeaderboardAndUploadWorkForTheCopy) {
    Build();
    // With both flags off, posting a score leads to the name entry instead of sending.
    Globals::ch = false;
    Globals::nameChanged = false;
    eng::GameObject* original = scene().CreateObject("LoneMenu");
    Menu2D* first = original->AddComponent<Menu2D>();
    Menu2D* copy = scene().Instantiate(*original, {0, 0, 0}, eng::Quat::Identity())->GetComponent<Menu2D>();
    ASSERT_NE(copy, first);
    // "today" is state 1, whereas ShowScore() ends in 3 for all time. The request counts once in
    // routineNums and the post adds nothing. Were the copy's parts still tied to the original,
    // these values would turn up in first instead.
    copy->GetScoresDataUI("today");
    copy->PostScoresDataUI();  // no name yet: the entry for it
    EXPECT_EQ(copy->leaderboardState, 1);
    EXPECT_EQ(copy->routineNums, 1);
    EXPECT_EQ(copy->menuState, static_cast<int>(MenuType::NameEntryMenu));
    EXPECT_EQ(first->leaderboardState, 0);
    EXPECT_EQ(first->routineNums, 0);
    EXPECT_EQ(first->menuState, static_cast<int>(MenuType::MainMenu));
}

TEST_F(Menu2DTest, OnlyTheLeaderboardAndMoreGamesTouchTheBanner) {
    CountingBanner banner;
    Menu2D::banner = &banner;
    BuildWithMenu();
    menu->ShowQuitConfirm();
    menu->HideScreen(menu->m_Quit.get());
    menu->ShowRateMenu();
    menu->ShowElements(1);
    EXPECT_EQ(banner.destroyed, 0);
    EXPECT_EQ(banner.requested, 0);
    menu->ShowScore();
    EXPECT_EQ(banner.destroyed, 1);
    menu->HideScore();
    EXPECT_EQ(banner.requested, 1);
    // The fake only counts requests, so its flag is still down from ShowScore(). It is raised by
    // hand to give the more-games screen a banner to take down, which brings both counts from 1 to
    // 2.
    banner.shown = true;
    menu->ShowScreen(menu->m_MoreGame.get());
    menu->HideScreen(menu->m_MoreGame.get());
    EXPECT_EQ(banner.destroyed, 2);
    EXPECT_EQ(banner.requested, 2);
}

TEST_F(Menu2DTest, ShowScoreAsksForTheAllTimeTableAndTakesTheInput) {
    BuildWithMenu();
    menu->ShowScore();
    EXPECT_EQ(menu->leaderboardState, 3) << "the all-time table";
    EXPECT_EQ(menu->routineNums, 1);
    EXPECT_EQ(menu->menuState, 3);
}

TEST_F(Menu2DTest, HidingTheLeaderboardDuringItsFadeInFadesOutFromFullOpacity) {
    BuildWithMenu();
    auto* group = menu->m_Score->gameObject().GetComponent<eng::UICanvasGroup>();
    menu->ShowScore();
    // Three frames leave the fade-in below one half. The same three frames after hiding must
    // therefore leave the fade-out above one half, which tells the two directions apart.
    Frames(3);
    ASSERT_GT(group->alpha, 0.0f);
    ASSERT_LT(group->alpha, 0.5f);
    menu->HideScore();
    EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "the fade-in stopped; the fade-out starts at 1";
    Frames(3);
    EXPECT_GT(group->alpha, 0.5f) << "still falling from 1, not rising";
    Seconds(0.5f);
    EXPECT_FALSE(menu->m_Score->gameObject().activeSelf());
}

TEST_F(Menu2DTest, TheSendButtonOpensUpWhenTheBestScoreIsAboveTheLastSent) {
    BuildWithMenu();
    struct Case {
        int gold, lastSent;
        bool interactable;
    };
    // Never disabled here: once on, it stays on.
    const Case cases[] = {{0, 0, false}, {50, 50, false}, {120, 50, true}, {10, 50, true}};
    // The order of the rows matters. Equal scores (50 and 50) leave the button off, 120 over 50
    // turns it on, and 10 over 50 finds it still on only because the row before did that.
    for (const Case& c : cases) {
        // ShowScore() takes the best score from this preference, so it has to be written before
        // the board opens.
        eng::Prefs::SetInt("Gold", c.gold);
        Globals::lastSendedScore = c.lastSent;
        menu->ShowScore();
        EXPECT_EQ(Globals::bestScore, c.gold);
        EXPECT_EQ(menu->btnSend->interactable, c.interactable) << c.gold << " over " << c.lastSent;
        menu->HideScore();
    }
}

TEST_F(Menu2DTest, TheBackKeyClosesTheTopmostOverlay) {
    BuildWithMenu();
    void (*const opens[])(Menu2D&) = {
        [](Menu2D& m) { m.ShowQuitConfirm(); },
        [](Menu2D& m) { m.ShowScore(); },
        [](Menu2D& m) { m.ShowRateMenu(); },
        [](Menu2D& m) {
            m.ShowScreen(m.m_MoreGame.get());
            // ShowScreen() is called directly here, so the state the more-games button would
            // arrive at is set by hand.
            m.SetMenuState(2);
        },
    };
    for (auto open : opens) {
        open(*menu);
        Seconds(0.5f);
        ASSERT_NE(menu->menuState, 0);
        Key("escape");
        EXPECT_EQ(menu->menuState, 0);
        EXPECT_FALSE(EventSystemOn());
        Seconds(0.5f);
        EXPECT_EQ(menu->menuState, 0) << "the same press does not open the quit offer";
    }
    EXPECT_EQ(Globals::rateCounter, 2) << "backing out of the rate prompt decides nothing";
}

TEST_F(Menu2DTest, TheBackKeyOnTheMainScreenOffersToQuit) {
    BuildWithMenu();
    Key("escape");
    Seconds(0.5f);
    EXPECT_EQ(menu->menuState, 1);
    EXPECT_TRUE(menu->m_Quit->gameObject().activeSelf());
    Key("escape");
    EXPECT_EQ(menu->menuState, 0);
}

// Relaunches in one data folder: the prompt by the launch and rate counters.
class RatePromptTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        // The engine goes before the globals are reset, as in Launch(), so whatever its objects
        // write while being destroyed is wiped as well.
        engine_.reset();
        Globals::ResetRuntimeState();
        EngineTest::TearDown();
    }
    // A fresh engine and menu on the same preferences; returns the controller.
    Menu2D* Launch() {
        // Destroys the previous launch's scene, so a controller returned by an earlier call must
        // not be used after this. The preferences are left alone; they are what carries the
        // counters from launch to launch.
        engine_.reset();
        Globals::ResetRuntimeState();
        FlowLinks::Reset();
        engine_ = std::make_unique<eng::Engine>();
        input_ = engine_->AddSystem<eng::InputSystem>();
        engine_->AddSystem<eng::UISystem>();
        eng::GameObject* menuObject = scene().CreateObject("Menu");
        menuObject->AddComponent<Globals>();
        Menu2D* m = scene::BuildMenuOverlays(*menuObject).menu;
        engine().StartScene();
        // One frame runs before returning, and callers read the prompt and the state straight
        // away.
        Frames(1);
        return m;
    }
};

TEST_F(RatePromptTest, ShownOnTheSecondLaunchAndAgainOnTheSixthAfterLater) {
    // The rate counter starts at 2, so the prompt comes up on launch 2. "Later" moves it to 6,
    // which keeps launches 3, 4 and 5 quiet until launch 6 meets it.
    const bool shown[] = {false, true, false, false, false, true};
    for (int launch = 1; launch <= 6; ++launch) {
        Menu2D* m = Launch();
        bool up = m->m_RateGame->gameObject().activeSelf();
        EXPECT_EQ(up, shown[launch - 1]) << "launch " << launch;
        EXPECT_EQ(m->menuState, up ? 4 : 0) << "launch " << launch;
        if (launch == 2) {
            m->RateThis_Later();
            m->ShowElements(1);
            EXPECT_EQ(m->menuState, 0);
        }
    }
    EXPECT_EQ(eng::Prefs::GetInt("RateCounter"), 6);
}

TEST_F(RatePromptTest, LaterAtTheLargestCounterStaysAtTheLargestInteger) {
    Menu2D* m = Launch();
    // "Later" normally moves the counter up by several, as from 2 to 6, which from here would
    // overflow a signed int. It has to stop at the limit, both in memory and in the preferences.
    Globals::rateCounter = INT_MAX - 1;
    m->RateThis_Later();
    EXPECT_EQ(Globals::rateCounter, INT_MAX);
    EXPECT_EQ(eng::Prefs::GetInt("RateCounter"), INT_MAX);
}

TEST_F(RatePromptTest, NeverAndRateStoreMinusOneAndThePromptStaysAway) {
    struct Case {
        const char* what;
        void (*choose)(Menu2D&);
        int rateLinks;
    };
    const Case cases[] = {
        {"never", [](Menu2D& m) { m.RateThis_Never(); }, 0},
        {"rate", [](Menu2D& m) { m.RateThis_Rate(); }, 1},
    };
    for (const Case& c : cases) {
        // Wipes the counters, so the two launches below are again the first and the second, and
        // the prompt is due.
        eng::Prefs::DeleteAll();
        Launch();
        Menu2D* m = Launch();
        ASSERT_EQ(m->menuState, 4) << c.what;
        int opened = 0;
        // Set after Launch(), since that resets the links.
        FlowLinks::rateGame = [&] { ++opened; };
        c.choose(*m);
        EXPECT_EQ(opened, c.rateLinks) << c.what;
        EXPECT_EQ(eng::Prefs::GetInt("RateCounter"), -1) << c.what;
        // A third launch reads the stored -1 back and shows nothing. It also destroys the engine
        // that m belongs to, so m is not touched after this.
        EXPECT_EQ(Launch()->menuState, 0) << c.what;
        EXPECT_EQ(Globals::rateCounter, -1) << c.what;
        // The hook refers to the local counter, which ends with this pass of the loop.
        FlowLinks::rateGame = nullptr;
    }
}

// Every button of a prompt that is sliding out stays deaf: a second quick tap on "later"
// must not land on "rate now" as it passes under the finger.
TEST_F(RatePromptTest, ASecondTapWhileThePromptSlidesOutReachesNoButton) {
    Launch();
    Menu2D* m = Launch();
    ASSERT_EQ(m->menuState, 4);
    // The house banner's dispatcher keeps UI taps on after the menu's goes off.
    scene().CreateObject("BannerEvents")->AddComponent<eng::UIInputDispatcher>();
    int opened = 0;
    FlowLinks::rateGame = [&] { ++opened; };
    // Lets the prompt come to rest, because the button positions are read once below and then kept
    // as fixed screen points.
    Frames(30);
    auto at = [&](const char* name) {
        eng::GameObject* o = scene().Find(name);
        return o ? eng::ScreenLocator::Locate(*o) : std::nullopt;
    };
    // Down and up fall in separate frames, so one tap lasts two frames.
    auto tap = [&](eng::Vec2 p) {
        input().FingerDown(0, p);
        Frames(1);
        input().FingerUp(0);
        Frames(1);
    };
    const auto later = at("ButtonRateLater"), now = at("ButtonRateNow"), never = at("ButtonRateNever");
    ASSERT_TRUE(later && now && never);
    tap(*later);
    // A second "later" would raise the counter further and the other two buttons would store -1,
    // so an unchanged value rules out all three.
    const int afterLater = Globals::rateCounter;
    ASSERT_GT(afterLater, 1) << "the first tap chose later";
    // Twelve rounds of three taps at two frames each make 72 frames, tapping the resting places of
    // the buttons while the prompt moves away beneath them.
    for (int frame = 0; frame < 12; ++frame) {
        for (eng::Vec2 p : {*now, *never, *later}) tap(p);
    }
    EXPECT_EQ(opened, 0) << "the store opened";
    EXPECT_EQ(eng::Prefs::GetInt("RateCounter"), afterLater);
    EXPECT_EQ(m->menuState, 0);
    FlowLinks::rateGame = nullptr;
}

}  // namespace

namespace {

class MoreGamesTest : public Menu2DTest {};

TEST_F(MoreGamesTest, TheMoreGamesButtonOpensItsScreenWithTheInput) {
    BuildWithMenu();
    mc->RunAction("MoreGameButton");
    EXPECT_EQ(menu->menuState, 2);
    EXPECT_TRUE(menu->m_MoreGame->gameObject().activeSelf());
    EXPECT_TRUE(EventSystemOn());
    // No time is stepped between opening and this press: back is answered at once, without the
    // wait that world taps need after a screen change.
    Key("escape");
    EXPECT_EQ(menu->menuState, 0);
}

}  // namespace

namespace {

class UploadPanelTest : public Menu2DTest {};

TEST_F(UploadPanelTest, ScaleUIPanelPopsOpenAndShutsTheUploadWindow) {
    BuildWithMenu();
    eng::GameObject& window = menu->uploadWindow->gameObject();
    eng::Handle<eng::GameObject> panel = &window.transform().GetChild(0)->gameObject();
    window.SetActive(true);
    // The panel starts off inside a window that is on, so finding it on below is the routine's own
    // doing.
    panel->SetActive(false);
    eng::RoutineHandle open = menu->StartCoroutine(menu->ScaleUIPanel(panel, true, 0.25f));
    // No frame has run yet: starting the routine already carries out its first step, which turns
    // the panel on at scale 0, so it is not seen at full size first.
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.0f);
    // Longer than the 0.25 s the routine was given, to leave room for its last frame.
    Seconds(0.4f);
    EXPECT_FALSE(open.running());
    EXPECT_FLOAT_EQ(panel->transform().localScale().y, 1.0f);
    menu->StartCoroutine(menu->ScaleUIPanel(panel, false, 0.25f));
    // Stops partway through the shrink, when the scale lies between 0 and 1 and the window must
    // still be on; it goes off only at the end.
    Frames(3);
    float mid = panel->transform().localScale().x;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);
    EXPECT_TRUE(window.activeSelf());
    Seconds(0.4f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(window.activeSelf()) << "shut, it takes the upload window with it";
}

// Two back presses over the upload window: the first closes it, the second the board,
// instead of closing the window a second time on its way out.
TEST_F(UploadPanelTest, ASecondBackWhileTheWindowShutsClosesTheBoard) {
    BuildWithMenu();
    menu->ShowScore();
    Seconds(0.5f);
    menu->UploadConfirmShow();
    Seconds(0.5f);
    ASSERT_TRUE(menu->uploadWindow->gameObject().activeSelf());
    Key("escape");
    Frames(3);  // the window is still shrinking
    EXPECT_TRUE(menu->uploadWindow->gameObject().activeSelf());
    // The state returns to the board while the window can still be seen. The next back press goes
    // by that state, which is why it closes the board.
    EXPECT_EQ(menu->menuState, static_cast<int>(MenuType::ScoreMenu));
    Key("escape");
    EXPECT_EQ(menu->menuState, static_cast<int>(MenuType::MainMenu)) << "the second back closes the board";
    Seconds(0.5f);
    EXPECT_FALSE(menu->uploadWindow->gameObject().activeSelf());
}

}  // namespace

namespace {

class ShareButtonsTest : public Menu2DTest {};

// Each share button is a round plate of its own colour that darkens while pressed.
TEST_F(ShareButtonsTest, RoundPlatesInTheirOwnColoursThatAnswerAPress) {
    BuildWithMenu();
    std::vector<eng::Color> faces;
    for (const char* name : {"ButtonShareFacebook", "ButtonShareTwitter", "ButtonShareVk"}) {
        auto found = scene().FindAll(name, true);
        ASSERT_FALSE(found.empty()) << name;
        eng::GameObject* b = found.front();
        auto* b2 = b->GetComponent<Button2D>();
        ASSERT_TRUE(b2->uiImage && b2->uiImage->sprite) << name;
        const auto& sprite = *b2->uiImage->sprite;
        const auto& img = sprite.texture->image();
        // The sprite may be just a part of its texture, so both the centre and the corner are
        // counted from its rectangle and not from the image's origin.
        const int cx = sprite.rect.x + sprite.rect.w / 2, cy = sprite.rect.y + sprite.rect.h / 2;
        EXPECT_EQ(img.At(sprite.rect.x + 1, sprite.rect.y + 1).a, 0) << name << ": round, its corners clear";
        faces.push_back(img.At(cx, cy).ToColor());
        EXPECT_GT(faces.back().b, faces.back().r) << name << ": a blue face";
        auto* look = b->GetComponent<PressLook>();
        ASSERT_NE(look, nullptr) << name;
        const eng::Color before = b2->uiImage->color;
        // The button's events are fired directly, so no dispatcher, position or click block plays
        // a part. Releasing must bring back the exact tint noted before the press.
        b->GetComponent<eng::UIButton>()->onPointerDown.Invoke();
        EXPECT_TRUE(look->pressed()) << name;
        EXPECT_LT(b2->uiImage->color.r, before.r) << name << ": darker while held";
        b->GetComponent<eng::UIButton>()->onPointerUp.Invoke();
        EXPECT_FLOAT_EQ(b2->uiImage->color.r, before.r) << name;
    }
    EXPECT_FALSE(faces[0].r == faces[1].r && faces[0].g == faces[1].g) << "each service its own colour";
}

}  // namespace
