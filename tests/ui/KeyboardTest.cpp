// The on-screen keyboard and name entry on the real menu scene: typing limits, shift,
// backspace repeat, the slides and blocker, enter in each entry state, the name label.
#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "profile/Sys.h"
#include "support/MenuFixture.h"
#include "ui/NameLabelUpdater.h"
#include "text/TextUnits.h"
#include "ui/UiElement.h"
#include "ui/UploadWindow.h"

namespace {

// These tests build the real menu, open the name entry and type into it, through the key buttons
// or through the input system. What is typed collects in the static Keyboard::keyboardString,
// which the name label displays and enter either stores in Globals::playerName or refills from it.
// menuState tells the ways in apart: 31 when opened from the name label, 32 when a first upload
// asks for a name, 3 for the leaderboard beneath. The buffer and the Globals are static, so tests
// set the values they depend on, and they let frames pass for the slides to finish.
class KeyboardTest : public testing_support::MenuTest {
protected:
    // The keyboard exists only after Build has made the menu. A failed ASSERT in SetUp keeps the
    // test body from running, so tests can use kb without checking it.
    void SetUp() override {
        MenuTest::SetUp();
        Build();
        kb = menu->keyboard.get();
        ASSERT_NE(kb, nullptr);
    }
    // Fires the events in the order of a real tap. Backspace already deletes on pointer down and
    // repeats while held, so the pointer up must follow or it would go on deleting.
    void Press(const std::string& key) {
        auto* button = Find(key)->GetComponent<eng::UIButton>();
        button->onPointerDown.Invoke();
        button->onPointerUp.Invoke();
        button->onClick.Invoke();
    }
    // The name label belongs to the leaderboard, which is therefore shown first. The wait lets the
    // keys finish sliding in, since isVisible turns true only at the end of the slide.
    void OpenFromNameLabel() {
        menu->ShowScore();
        Find("NameLabel")->GetComponent<eng::UIButton>()->onClick.Invoke();
        Seconds(0.4f);
    }
    // Adding a half before the cast rounds to the nearest frame; plain truncation could lose a
    // frame when the division comes out just under a whole number.
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }
    std::string KeyLabel(const std::string& key) { return Find(key)->GetComponentInChildren<eng::UILabel>(true)->text(); }
    Keyboard* kb = nullptr;
};

TEST_F(KeyboardTest, SixteenPressesLeaveFifteenCharacters) {
    Keyboard::keyboardString.clear();
    // Types a to p. The sixteenth, p, is dropped because the buffer stops at 15, and the space
    // pressed afterwards meets the same limit.
    for (int i = 0; i < 16; ++i) Press(std::string(1, static_cast<char>('a' + i)));
    EXPECT_EQ(Keyboard::keyboardString, "abcdefghijklmno");
    Press("space");
    EXPECT_EQ(Keyboard::keyboardString.size(), 15u);
}

TEST_F(KeyboardTest, LongCharactersAreCountedInPairsAndNeverSplit) {
    Keyboard::keyboardString = std::string(14, 'x');
    kb->PrintSymbol("\xF0\x9F\x98\x80");  // one emoji: two units, one too many
    EXPECT_EQ(Keyboard::keyboardString, std::string(14, 'x'));
    Keyboard::keyboardString.clear();
    // Seven emoji make 14 units. The eighth would need two more where only one is free, so it is
    // dropped whole rather than cut in half.
    for (int i = 0; i < 8; ++i) kb->PrintSymbol("\xF0\x9F\x98\x80");
    EXPECT_EQ(TextUnits::Count(Keyboard::keyboardString), 14u) << "seven whole emoji";
    // Seven emoji of four UTF-8 bytes each; the limit counts units, whereas size() counts bytes.
    EXPECT_EQ(Keyboard::keyboardString.size(), 28u);
    kb->PrintSymbol("backspace");
    EXPECT_EQ(Keyboard::keyboardString.size(), 24u) << "backspace takes the whole character";
    Keyboard::keyboardString = "Zo\xC3\xAB";
    kb->PrintSymbol("backspace");
    // The last letter takes two bytes, and both go in one backspace.
    EXPECT_EQ(Keyboard::keyboardString, "Zo");
}

TEST_F(KeyboardTest, ShiftRecasesTheKeysAndTypesCapitalsUntilPressedAgain) {
    Keyboard::keyboardString.clear();
    EXPECT_EQ(KeyLabel("q"), "q");
    auto* picture = Find("Picture")->GetComponent<eng::UIImage>();
    EXPECT_FLOAT_EQ(picture->color.r, 128 / 255.0f);
    Press("shift");
    EXPECT_EQ(KeyLabel("q"), "Q");
    EXPECT_FLOAT_EQ(picture->color.r, 45 / 255.0f);
    // Shift stays on until it is pressed again: both a and b come out as capitals, and only c,
    // typed after the second press, is small.
    Press("a");
    Press("b");
    Press("shift");
    Press("c");
    EXPECT_EQ(Keyboard::keyboardString, "ABc");
    EXPECT_EQ(KeyLabel("q"), "q");
    // Labels change only with the shift state.
    Find("q")->GetComponentInChildren<eng::UILabel>(true)->SetText("Q");
    kb->UpdateButtonSymbols();
    // The label was changed behind the keyboard's back while shift was off. UpdateButtonSymbols
    // leaves it wrong, because it rewrites the labels only when the shift state differs from the
    // last time.
    EXPECT_EQ(KeyLabel("q"), "Q");
}

TEST_F(KeyboardTest, HoldingBackspaceOneSecondDeletesOneThenAboutEight) {
    Keyboard::keyboardString = std::string(15, 'x');
    auto* back = Find("backspace")->GetComponent<eng::UIButton>();
    back->onPointerDown.Invoke();
    EXPECT_EQ(Keyboard::keyboardString.size(), 14u) << "one at once";
    Frames(60);
    back->onPointerUp.Invoke();
    const int deleted = 15 - static_cast<int>(Keyboard::keyboardString.size());
    // One character goes at the press and about eight more during the second. The range allows for
    // one repeat more or less, depending on how the repeat interval falls on the frames.
    EXPECT_GE(deleted, 1 + 7);
    EXPECT_LE(deleted, 1 + 9);
    Frames(30);
    EXPECT_EQ(15 - static_cast<int>(Keyboard::keyboardString.size()), deleted) << "released: no more";
    // Deleting from an empty buffer must leave it empty and not run past its start.
    Keyboard::keyboardString.clear();
    back->onPointerDown.Invoke();
    back->onPointerUp.Invoke();
    EXPECT_EQ(Keyboard::keyboardString, "");
}

TEST_F(KeyboardTest, SlidesUpFromTheBottomAndTheBlockerGuardsOnlyTheSlides) {
    auto* rect = kb->keyboard->GetComponent<eng::UIRect>();
    // Half the height: at +h the keyboard stands on the lower edge of the screen, at -h it lies
    // just beneath it.
    const float h = rect->rectSize().y / 2;
    OpenFromNameLabel();
    EXPECT_EQ(menu->menuState, 31);
    EXPECT_TRUE(kb->isVisible);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, h);
    EXPECT_FALSE(kb->blocker->activeSelf());
    kb->Hide();
    // isVisible drops as soon as the hide begins, while the keyboard object stays active until the
    // slide has ended.
    EXPECT_FALSE(kb->isVisible);
    EXPECT_TRUE(kb->blocker->activeSelf());
    // Four frames in, the keyboard must be strictly between its two ends, which shows that it
    // slides and does not jump.
    Frames(4);
    EXPECT_GT(rect->anchoredPosition.y, -h);
    EXPECT_LT(rect->anchoredPosition.y, h);
    Frames(20);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -h);
    EXPECT_FALSE(kb->keyboard->activeSelf());
    EXPECT_FALSE(kb->blocker->activeSelf()) << "a blocker left on would swallow every later tap";
}

// The buffer is refilled from Globals::playerName, and nameChanged stays 0, so an empty enter
// never counts as having chosen a name.
TEST_F(KeyboardTest, EnterOnAnEmptyBufferRefillsTheStoredNameAndStaysOpen) {
    Globals::playerName = "Stored";
    OpenFromNameLabel();
    Keyboard::keyboardString.clear();
    Press("enter");
    EXPECT_EQ(Keyboard::keyboardString, "Stored");
    EXPECT_TRUE(kb->isVisible);
    EXPECT_EQ(Globals::nameChanged, 0);
}

// A name the server would refuse is refused at enter, as an empty one is, with the reason;
// a name that shows is stored as typed, spaces and all.
TEST_F(KeyboardTest, EnterRefusesANameThatShowsNothingAndStoresOneThatShowsAsTyped) {
    Globals::playerName = "Stored";
    OpenFromNameLabel();
    struct Case {
        const char* what;
        std::string typed;
        const char* reason;
    } refused[] = {{"spaces", "   ", "name_short"},
                   {"zero-width", "\xE2\x80\x8B", "name_short"},
                   {"a direction override", "Ann\xE2\x80\xAE", "name_invalid"}};
    for (const Case& c : refused) {
        // Written straight into the buffer, because the keys cannot type these characters. Each
        // refusal puts "Stored" back, so every case starts from the same state.
        Keyboard::keyboardString = c.typed;
        Press("enter");
        EXPECT_EQ(Globals::playerName, "Stored") << c.what;
        EXPECT_EQ(Globals::nameChanged, 0) << c.what;
        EXPECT_EQ(Keyboard::keyboardString, "Stored") << c.what << ": refilled as after an empty enter";
        EXPECT_TRUE(kb->isVisible) << c.what;
        EXPECT_TRUE(Find("NameReason")->activeInHierarchy()) << c.what;
        // The label holds the text's id here, so the check does not depend on a translation.
        EXPECT_EQ(Text("NameReason"), c.reason) << c.what;
    }
    Keyboard::keyboardString.clear();
    Press("space");
    Press("a");
    Press("space");
    EXPECT_FALSE(Find("NameReason")->activeInHierarchy()) << "typing again clears the reason";
    Press("enter");
    EXPECT_EQ(Globals::playerName, " a ");
    EXPECT_EQ(Globals::nameChanged, 1);
    // The name is written to the preferences as well, with the same outer spaces.
    EXPECT_EQ(eng::Prefs::GetString("PlayerName", ""), " a ");
    // Enter from the name label leaves the state at 31 while the keys slide away; they are
    // inactive only after the wait below.
    EXPECT_EQ(menu->menuState, 31);
    Seconds(0.5f);
    EXPECT_FALSE(kb->keyboard->activeSelf());
    EXPECT_EQ(Sys::Load(), 0) << "the stored name verifies";
}

TEST_F(KeyboardTest, HidingOrBackingOutRestoresTheStoredName) {
    Globals::playerName = "Stored";
    OpenFromNameLabel();
    Press("x");
    Frames(1);
    // The entry opens with the stored name in the buffer, and x is added behind it. nameChanged is
    // still 0, so that alone does not make a name a placeholder to be replaced.
    EXPECT_EQ(Text("NameLabel"), "Storedx");
    menu->Back();
    EXPECT_EQ(menu->menuState, 3);
    // The label is refreshed from frame to frame, so it needs frames to pass after Back before it
    // shows the stored name again.
    Frames(2);
    EXPECT_EQ(Text("NameLabel"), "Stored");
    EXPECT_EQ(Globals::playerName, "Stored");
    EXPECT_EQ(Globals::nameChanged, 0);
    Seconds(0.5f);
    Find("NameLabel")->GetComponent<NameLabelUpdater>()->RestoreName();
    EXPECT_EQ(Keyboard::keyboardString, "Stored");
}

TEST_F(KeyboardTest, AFirstUploadAsksForTheNameThenSavesClosesAndUploads) {
    menu->ShowScore();
    menu->PostScoresDataUI();
    // With no name chosen yet, the upload opens the name entry with its confirm panel instead of
    // sending, under a state of its own so that enter knows to go on with the upload.
    EXPECT_EQ(menu->menuState, 32);
    EXPECT_TRUE(menu->nameConfirmPanel->gameObject().activeSelf());
    Seconds(0.4f);
    Keyboard::keyboardString.clear();
    Press("shift");
    Press("a");
    Press("shift");
    Press("l");
    Press("enter");
    EXPECT_EQ(Globals::playerName, "Al");
    EXPECT_EQ(Globals::nameChanged, 1);
    // Unlike enter from the name label, this one returns to the leaderboard at once and starts the
    // upload, while panel and keys are still sliding out.
    EXPECT_EQ(menu->menuState, 3);
    EXPECT_TRUE(menu->uploadWindow->gameObject().activeSelf()) << "the upload started";
    Seconds(0.5f);
    EXPECT_FALSE(menu->nameConfirmPanel->gameObject().activeSelf());
    EXPECT_FALSE(kb->keyboard->activeSelf());
}

// Three situations follow one another: nothing to send, a score to send, and a send under way. The
// dimming is applied as frames run, so each check comes after at least one.
TEST_F(KeyboardTest, TheSendButtonLooksDimmedWhileItTakesNoTaps) {
    auto* group = Find("ButtonSend")->GetComponent<eng::UICanvasGroup>();
    menu->ShowScore();
    Frames(1);
    EXPECT_LT(group->alpha, 1.0f) << "nothing to send yet";
    menu->HideScore();
    Frames(30);
    // Changed while the leaderboard is hidden, so the next ShowScore finds something to send.
    eng::Prefs::SetInt("Gold", 10);
    menu->ShowScore();
    Frames(1);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    menu->SendScore();
    Frames(1);
    EXPECT_LT(group->alpha, 1.0f);
}

TEST_F(KeyboardTest, BackClosesTheUploadWindowBeforeTheLeaderboard) {
    menu->ShowScore();
    menu->ShowPostError();
    Seconds(0.3f);
    // Back closes only the topmost window: the first press takes the upload window and leaves the
    // state at 3, the second takes the leaderboard and reaches 0.
    menu->Back();
    Seconds(0.3f);
    EXPECT_FALSE(menu->uploadWindow->gameObject().activeSelf());
    EXPECT_EQ(menu->menuState, 3) << "the leaderboard is still up";
    menu->Back();
    EXPECT_EQ(menu->menuState, 0);
}

TEST_F(KeyboardTest, AFirstUploadAfterAFailedProfileCheckShowsTheFailure) {
    Globals::ch = 1;
    menu->ShowScore();
    menu->PostScoresDataUI();
    Seconds(0.4f);
    Keyboard::keyboardString = "Al";
    Press("enter");
    // The name is stored even though the upload does not go through, so the player need not type
    // it again.
    EXPECT_EQ(Globals::playerName, "Al");
    eng::GameObject& panel = menu->uploadWindow->gameObject().transform().children()[0]->gameObject();
    EXPECT_EQ(panel.transform().children()[0]->gameObject().GetComponent<eng::UILabel>()->text(), "upl_fail");
}

TEST_F(KeyboardTest, TheNameLabelDropsWholeCharactersUntilItFits) {
    menu->ShowScore();
    Keyboard::keyboardString = "\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96"
                               "\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96";  // fifteen wide letters
    // Plenty of frames for the label to shrink in steps, even if only one of the fifteen letters
    // went per frame.
    Frames(40);
    auto* rect = Find("NameLabel")->GetComponent<eng::UIRect>();
    EXPECT_LE(rect->rectSize().x, NameLabelUpdater::kMaxWidth);
    // Fifteen two-byte letters are 30 bytes. The label shortens the typed buffer itself and not
    // just what it shows, so the dropped letters are not stored at enter either.
    EXPECT_LT(Keyboard::keyboardString.size(), 30u);
    EXPECT_EQ(TextUnits::Valid(Keyboard::keyboardString), Keyboard::keyboardString) << "no half letter left";
    EXPECT_EQ(Keyboard::keyboardString.size() % 2, 0u);
    EXPECT_EQ(Text("NameLabel"), Keyboard::keyboardString);
}

// What a desktop keyboard sends: the key, and while a text entry is open the text it types.
void Type(eng::InputSystem& in, const std::string& key, const std::string& text) {
    // Key first, then text. The release is left to the caller, so that a frame can run while the
    // key is down.
    in.KeyDown(key);
    if (!text.empty()) in.TextTyped(text);
}

TEST_F(KeyboardTest, TheDesktopKeyboardTypesWhileTheKeysAreUp) {
    Keyboard::keyboardString = "x";
    input().KeyDown("a");
    Frames(1);
    input().KeyUp("a");
    Frames(1);
    EXPECT_EQ(Keyboard::keyboardString, "x") << "hidden: the keys are for the game";
    EXPECT_FALSE(eng::Input::textEntry());
    OpenFromNameLabel();
    EXPECT_TRUE(eng::Input::textEntry());
    Keyboard::keyboardString.clear();
    auto tap = [&](const std::string& k, const std::string& text) {
        Type(input(), k, text);
        Frames(1);
        input().KeyUp(k);
        Frames(1);
    };
    tap("b", "B");
    tap("o", "o");
    tap("7", "7");
    tap("space", " ");
    tap("x", "x");
    // Backspace sends no text, so it has to be recognised by its key; it removes the x typed just
    // before.
    tap("backspace", "");
    EXPECT_EQ(Keyboard::keyboardString, "Bo7 ");
    // Any script the system types, and what an input method composes in one go.
    tap("e", "\xC3\xA9");
    tap("z", "\xD0\x96");
    // Two characters arrive in a single text event, and both must be added.
    tap("a", "\xE5\x90\x8D\xE5\x89\x8D");
    // A carriage return and a control code sent as text: neither may enter the name, nor may the
    // return count as enter.
    tap("r", "\r\x01");
    EXPECT_EQ(Keyboard::keyboardString, "Bo7 \xC3\xA9\xD0\x96\xE5\x90\x8D\xE5\x89\x8D") << "control characters dropped";
    // The return key does what the enter key on screen does: it stores the name, marks it as
    // chosen and ends the text entry.
    tap("return", "");
    EXPECT_EQ(Globals::playerName, Keyboard::keyboardString);
    EXPECT_EQ(Globals::nameChanged, 1);
    EXPECT_FALSE(eng::Input::textEntry()) << "entered: the keys are the game's again";
}

// The entry takes keys from the moment it is asked for, not once its slide has ended; and
// while it is up, keys type only: WASD tilts nothing.
TEST_F(KeyboardTest, KeysTypedDuringTheSlideCountAndSteerNothing) {
    Globals::nameChanged = 0;
    menu->ShowScore();
    // Gives the leaderboard time to come in, so that the slide tested below is the keyboard's.
    Frames(20);
    menu->PostScoresDataUI();
    ASSERT_EQ(menu->menuState, static_cast<int>(MenuType::NameEntryMenu));
    Type(input(), "w", "w");
    // A single frame with w held down: long enough to tilt if the key still steered, and too short
    // for the slide to end.
    Frames(1);
    EXPECT_FLOAT_EQ(eng::Input::acceleration().y, 0.0f) << "w typed, no tilt";
    input().KeyUp("w");
    Frames(1);
    EXPECT_FALSE(kb->isVisible) << "the keys are still sliding";
    EXPECT_EQ(Keyboard::keyboardString, "w");
}

// No name chosen yet: "Player" shows dim and the first key replaces it; enter with nothing
// typed keeps it.
TEST_F(KeyboardTest, TheDefaultNameIsAPlaceholderTheFirstKeyReplaces) {
    Globals::nameChanged = 0;
    Globals::playerName = "Player";
    Keyboard::keyboardString = "Player";
    OpenFromNameLabel();
    EXPECT_TRUE(Keyboard::showsPlaceholder);
    Press("t");
    Press("w");
    EXPECT_EQ(Keyboard::keyboardString, "tw");
    EXPECT_FALSE(Keyboard::showsPlaceholder);
    // Hiding without enter throws "tw" away and leaves nameChanged at 0, so the next opening
    // offers the placeholder again.
    kb->Hide();
    Seconds(0.4f);
    OpenFromNameLabel();
    EXPECT_TRUE(Keyboard::showsPlaceholder);
    // The buffer still holds the untouched placeholder, so enter keeps "Player" as the name.
    menu->KeyboardEnter();
    EXPECT_EQ(Globals::playerName, "Player");
    // A name once chosen is edited, not replaced.
    Globals::nameChanged = 1;
    Globals::playerName = Keyboard::keyboardString = "Ann";
    kb->Hide();
    Seconds(0.4f);
    OpenFromNameLabel();
    EXPECT_FALSE(Keyboard::showsPlaceholder);
    // With a chosen name the key is appended, "Ann" to "Anna", where the placeholder would have
    // been replaced by a lone "a".
    Press("a");
    EXPECT_EQ(Keyboard::keyboardString, "Anna");
}

}  // namespace
