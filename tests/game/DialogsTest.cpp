// The five dialogs: create-maze values and limits, stored settings, gold, stars, toggling.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Prefs.h"
#include "game/DialogRules.h"
#include "game/FlowFixture.h"
#include "profile/Sys.h"

namespace {

using flow_test::FlowTest;
using flow_test::StandInAds;

// ---- Create-maze dialog ---------------------------------------------------------------------

TEST_F(FlowTest, CreateMazeDialogStartsFromItsDefaultsOnEveryOpening) {
    Build();
    // The second round is the real check: the first one leaves changed values behind, and opening
    // again must bring back the defaults.
    for (int opening = 0; opening < 2; ++opening) {
        mc->OpenSetDialog();
        EXPECT_FALSE(mc->menu());
        EXPECT_TRUE(mc->setDialog());
        EXPECT_EQ(Text(mc->sizeText), "6") << opening;
        EXPECT_EQ(Text(mc->zombieText), "0") << opening;
        EXPECT_EQ(Text(mc->flaresText), "0") << opening;
        EXPECT_EQ(Text(mc->markText), "3") << opening;
        EXPECT_EQ(Text(mc->keyText), "Yes") << opening;
        // The dialog's mode and texts are set at once, but IsOpen is checked only after time for
        // the opening has passed.
        Seconds(0.3f);
        EXPECT_TRUE(MainControl::IsOpen(mc->createMazeDialog));
        // Moves all five settings off their defaults, so a value that survived would show on the
        // next opening.
        for (const char* b : {"BtnSizeUp", "BtnZombieUp", "BtnFlareUp", "BtnTracesUp", "BtnKeyDwn"})
            mc->ApplySettingButton(b);
        EXPECT_EQ(Text(mc->keyText), "No");
        mc->RunAction("ButtonCancel");
        Seconds(0.2f);
        EXPECT_TRUE(mc->menu());
        EXPECT_FALSE(mc->setDialog());
        EXPECT_FALSE(MainControl::IsOpen(mc->createMazeDialog));
    }
}

TEST_F(FlowTest, CreateMazeButtonsStopAtTheirLimits) {
    Build();
    struct Case {
        const char* button;
        // A pointer to member lets one table cover the four counters and put each of them next to
        // its limit directly.
        int MainControl::*value;
        int start;
        int presses;
        int expected;
    } cases[] = {
        {"BtnSizeUp", &MainControl::mazeSizeSet, 58, 1, 60},     {"BtnSizeUp", &MainControl::mazeSizeSet, 60, 3, 60},
        {"BtnSizeDwn", &MainControl::mazeSizeSet, 8, 1, 6},      {"BtnSizeDwn", &MainControl::mazeSizeSet, 6, 2, 6},
        {"BtnSizeUp", &MainControl::mazeSizeSet, 6, 27, 60},     {"BtnZombieUp", &MainControl::zombieCountSet, 24, 3, 25},
        {"BtnZombieDwn", &MainControl::zombieCountSet, 1, 3, 0}, {"BtnFlareUp", &MainControl::flaresCountSet, 19, 3, 20},
        {"BtnFlareDwn", &MainControl::flaresCountSet, 0, 1, 0},  {"BtnTracesUp", &MainControl::markCountSet, 39, 1, 40},
        {"BtnTracesUp", &MainControl::markCountSet, 40, 1, 40},  {"BtnTracesDwn", &MainControl::markCountSet, 1, 2, 0},
    };
    for (const Case& c : cases) {
        mc->OpenSetDialog();
        // Has to come after OpenSetDialog, which resets the counters to their defaults.
        mc->*c.value = c.start;
        // A press at the limit still returns true: the result says that the button belongs to the
        // settings, not that a value changed.
        for (int i = 0; i < c.presses; ++i) EXPECT_TRUE(mc->ApplySettingButton(c.button));
        // The size moves in steps of 2, so 27 presses from 6 reach 6 + 54 = 60 exactly. The other
        // counters move by 1.
        EXPECT_EQ(mc->*c.value, c.expected) << c.button << " from " << c.start;
    }
    // The texts follow even when a press changed nothing.
    mc->OpenSetDialog();
    // Writing the field leaves the text at the default "3"; the press that follows is what brings
    // it to "40".
    mc->markCountSet = 40;
    mc->ApplySettingButton("BtnTracesUp");
    EXPECT_EQ(Text(mc->markText), "40");
    EXPECT_FALSE(mc->ApplySettingButton("ButtonPlay"));
}

TEST_F(FlowTest, KeyButtonsToggleTheKeyText) {
    Build();
    mc->OpenSetDialog();
    const char* expected[] = {"No", "Yes", "No"};
    // Either button flips the value. Pressing BtnKeyDwn twice gives "Yes" and then "No", so the
    // name sets no direction.
    const char* buttons[] = {"BtnKeyUp", "BtnKeyDwn", "BtnKeyDwn"};
    for (int i = 0; i < 3; ++i) {
        mc->ApplySettingButton(buttons[i]);
        EXPECT_EQ(Text(mc->keyText), expected[i]);
    }
}

// ---- Settings dialog ------------------------------------------------------------------------

TEST_F(FlowTest, SettingsDialogReadsTheStoreAndWritesItBackWithTheVolume) {
    // Two of the three keys are stored, both with values whose texts differ from those of 0 and 1
    // swapped; the run button side is left out to see how an absent key is treated.
    eng::Prefs::SetInt("Audio", 0);
    eng::Prefs::SetInt("ControlType", 1);
    Build();
    mc->OpenSettingsDialog();
    EXPECT_EQ(Text(mc->soundText), "Off");
    EXPECT_EQ(Text(mc->controlText), "Tilt");
    EXPECT_EQ(Text(mc->runButtonText), "Right") << "absent side reads as 0, the pad on the right";
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.0f);
    // The fallback of -1 cannot be a stored setting here, so it tells a stored 0 from a key that
    // was never written.
    EXPECT_EQ(eng::Prefs::GetInt("Audio", -1), 0);
    EXPECT_EQ(eng::Prefs::GetInt("ControlType", -1), 1);
    EXPECT_EQ(eng::Prefs::GetInt("RunButtonSide", -1), 0) << "written back when it opens";

    // The steps build on each other: each setting is changed and then changed back, so the run
    // ends with sound off and tilt control, as it began.
    struct Step {
        const char* button;
        const char* key;
        int stored;
        eng::Handle<eng::GameObject> MainControl::*label;
        const char* text;
    } steps[] = {
        {"BtnSoundUp", "Audio", 1, &MainControl::soundText, "On"},
        {"BtnCtrlDwn", "ControlType", 0, &MainControl::controlText, "Pad"},
        {"BtnRunUp", "RunButtonSide", 1, &MainControl::runButtonText, "Left"},
        {"BtnSoundDwn", "Audio", 0, &MainControl::soundText, "Off"},
        {"BtnRunDwn", "RunButtonSide", 0, &MainControl::runButtonText, "Right"},
        {"BtnCtrlUp", "ControlType", 1, &MainControl::controlText, "Tilt"},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(mc->ApplySettingButton(s.button));
        EXPECT_EQ(eng::Prefs::GetInt(s.key, -1), s.stored) << s.button;
        EXPECT_EQ(Text(mc->*s.label), s.text) << s.button;
        // Sound is the one setting with an effect outside the store: 1 gives full volume, 0
        // silence.
        if (std::string(s.key) == "Audio") {
            EXPECT_FLOAT_EQ(eng::AudioListener::volume(), s.stored ? 1.0f : 0.0f);
        }
    }
    // Cancel closes; what was stored stays stored.
    Seconds(0.3f);
    mc->RunAction("ButtonCancel");
    Seconds(0.2f);
    EXPECT_FALSE(mc->setDialog());
    EXPECT_EQ(eng::Prefs::GetInt("ControlType", -1), 1);
    EXPECT_EQ(eng::Prefs::GetInt("Audio", -1), 0);
}

// ---- Final dialog ---------------------------------------------------------------------------

TEST(DialogRules, GoldFormatInsertsAtMostTwoSeparators) {
    // Groups of three are split off from the right, twice at most. What is left stays whole, so
    // 1234567890 becomes "1234.567.890" with four digits in front.
    struct Case {
        int gold;
        const char* text;
    } cases[] = {{0, "0"},
                 {950, "950"},
                 {1000, "1.000"},
                 {1234, "1.234"},
                 {123456, "123.456"},
                 {1234567, "1.234.567"},
                 {123456789, "123.456.789"},
                 {1234567890, "1234.567.890"}};
    for (const Case& c : cases) EXPECT_EQ(DialogRules::FormatGold(c.gold), c.text) << c.gold;
}

TEST(DialogRules, StarsFollowTheShareOfItemsPickedUp) {
    // The pairs close in on the limits from both sides: 17/50 = 0.34 is one star and 18/50 = 0.36
    // two; 67/100 is still two and 68/100 three. Nothing picked up still earns one star if items
    // were placed. With none placed, a positive count gives three stars and 0 of 0 gives no
    // action.
    struct Case {
        int items, placed;
        std::optional<std::string> stars;
    } cases[] = {
        {0, 6, "OneStar"},   {2, 6, "OneStar"},   {17, 50, "OneStar"},  {18, 50, "TwoStar"},
        {4, 6, "TwoStar"},   {67, 100, "TwoStar"}, {68, 100, "ThreeStar"}, {5, 6, "ThreeStar"},
        {6, 6, "ThreeStar"}, {3, 0, "ThreeStar"}, {0, 0, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DialogRules::StarAction(c.items, c.placed), c.stars) << c.items << "/" << c.placed;
}

TEST_F(FlowTest, FinalDialogAddsTheGoldShowsItAndSchedulesAnAd) {
    Sys::Load();
    // Chosen so that the level's gold lands on a round total: 998750 + 1250 = 1000000, which also
    // needs both separators.
    Sys::SaveCoin(998750);
    Build();
    StandInAds ads;
    FlowLinks::promo = &ads;
    mc->SetMode(FlowMode::Play);
    pc->goldCollected = 1250;
    // Together with the 4 passed to OpenFinalDialog this is a share of 0.67, just inside two
    // stars.
    mc->itemsOnLevel = 6;
    mc->OpenFinalDialog(4);
    EXPECT_EQ(Text(mc->gCountText), "1.250$");
    EXPECT_EQ(Text(mc->gAllText), "1.000.000$");
    EXPECT_EQ(eng::Prefs::GetInt("Gold", 0), 1000000);
    EXPECT_EQ(Globals::bestScore, 1000000);
    EXPECT_TRUE(mc->menu());
    Seconds(0.1f);
    // The ad is scheduled, not shown at once: none after 0.1 seconds, exactly one after 0.2.
    EXPECT_EQ(ads.interstitials, 0);
    Seconds(0.1f);
    EXPECT_EQ(ads.interstitials, 1);
    Seconds(0.1f);
    EXPECT_EQ(mc->star2->currentClip(), "Star2") << "4 of 6: two stars";
    EXPECT_NE(mc->star3->currentClip(), "Star3");
    // The stored total reloads through the profile check: the digest was written too.
    Globals::ResetRuntimeState();
    // With the runtime state reset, the score checked next has to come from storage.
    Sys::Load();
    EXPECT_EQ(Globals::bestScore, 1000000);
}

TEST_F(FlowTest, FinalDialogWithoutStoredGoldAndANearlyFullTotal) {
    Build();
    pc->goldCollected = 40;
    mc->OpenFinalDialog(0);
    EXPECT_EQ(Text(mc->gAllText), "40$") << "no gold stored yet: the total is the level's gold";
    // The 40 gold of the level would carry the sum 30 past INT_MAX, where a plain int addition
    // overflows.
    eng::Prefs::SetInt("Gold", INT_MAX - 10);
    mc->OpenFinalDialog(0);
    EXPECT_EQ(eng::Prefs::GetInt("Gold", 0), INT_MAX) << "a total past the range stops at its end";
}

TEST_F(FlowTest, DeathDialogOpensInMenuModeAndSchedulesAnAd) {
    Build();
    StandInAds ads;
    FlowLinks::promo = &ads;
    mc->SetMode(FlowMode::Play);
    mc->OpenDeathDialog();
    EXPECT_TRUE(mc->menu());
    // The menu mode is in force at once, the ad follows within 0.12 seconds, and the dialog is
    // checked as open after 0.32 seconds in total.
    Seconds(0.12f);
    EXPECT_EQ(ads.interstitials, 1);
    Seconds(0.2f);
    EXPECT_TRUE(MainControl::IsOpen(mc->deathDialog));
}

TEST_F(FlowTest, QuestionDialogTogglesAndItsClosingReturnsToPlay) {
    Build();
    mc->SetMode(FlowMode::Play);
    mc->OpenQuestionDialog();
    EXPECT_TRUE(mc->menu());
    Seconds(0.3f);
    EXPECT_TRUE(MainControl::IsOpen(mc->questionDialog));
    // The same call closes the dialog when it is open. Play mode returns immediately, while the
    // panel gets 0.3 seconds before it is checked as closed.
    mc->OpenQuestionDialog();
    EXPECT_FALSE(mc->menu());
    Seconds(0.3f);
    EXPECT_FALSE(MainControl::IsOpen(mc->questionDialog));
    EXPECT_FALSE(mc->menu());
    EXPECT_FALSE(mc->setDialog());
}

TEST_F(FlowTest, PanelReportsTheFinalDialogApartFromTheOthers) {
    Build();
    // Final dialog closing while in menu mode leads back to the main screen.
    mc->RunAction("ButtonPlay");
    Frames(3);
    mc->SetMode(FlowMode::Menu);
    // IfClose is called directly, so the panel's report is tested without waiting for a closing
    // dialog. The mode set just before is part of the input.
    mc->finalDialog->GetComponent<Panel>()->IfClose();
    EXPECT_TRUE(mc->menu());
    EXPECT_EQ(menuGUI->transform().localPosition(), (eng::Vec3{0, 0, 10}));
    // Any other dialog: back to play, or to menu mode from the create-maze dialog.
    mc->SetMode(FlowMode::Menu);
    mc->deathDialog->GetComponent<Panel>()->IfClose();
    EXPECT_FALSE(mc->menu());
    // The outcome follows from the mode as well as the panel: closing leads from Menu to play, but
    // from SetDialog back to the menu, here shown with the settings panel.
    mc->SetMode(FlowMode::SetDialog);
    mc->settingsDialog->GetComponent<Panel>()->IfClose();
    EXPECT_TRUE(mc->menu());
    EXPECT_FALSE(mc->setDialog());
}

}  // namespace
