// Pointer dispatch: the dispatcher switch, interactable flags, the topmost element, bindings.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/automation/Script.h"
#include "engine/automation/ScriptDriver.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvasGroup.h"
#include "engine/ui/UIInputDispatcher.h"

namespace {

using eng::Vec2;

// A behaviour that records the operations buttons send it.
class Listener : public eng::Behaviour {
    TW_COMPONENT(Listener)
public:
    std::vector<std::string> calls;
    // The name is copied into a string, since the view may not outlive the call. Returning true
    // reports the operation as handled, whatever its name.
    bool Call(std::string_view op) override {
        calls.emplace_back(op);
        return true;
    }
};

// Sets up a 600 x 400 panel with two 200 x 80 buttons, 100 units above and below its centre, so
// they do not overlap. The dispatcher sits on an object of its own, which lets a test switch input
// off without touching the buttons.
class UIInputTest : public ui_test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        dispatcherObject_ = scene().CreateObject("EventSystem");
        dispatcherObject_->AddComponent<eng::UIInputDispatcher>();
        // The panel has to exist before the buttons, because Button passes panel_ on as their
        // parent.
        panel_ = &Image("Panel", nullptr, {0.5f, 0.5f}, {600, 400})->gameObject();
        play_ = Button("ButtonPlay", {0, 100});
        quit_ = Button("ButtonQuit", {0, -100});
    }
    eng::UIButton* Button(const char* name, Vec2 pos) {
        auto* img = Image(name, panel_, {0.5f, 0.5f}, {200, 80}, pos);
        auto* b = img->gameObject().AddComponent<eng::UIButton>();
        // The listener keeps the name pointer, not a copy of the text, so callers must pass a
        // string that outlives the button; the literals used here do. Clicks on both buttons go
        // into one list, which therefore also records their order.
        b->onClick.AddListener([this, name] { clicks_.push_back(name); });
        return b;
    }

    // These are plain pointers to objects made through the scene; the fixture does not delete
    // them.
    eng::GameObject* dispatcherObject_ = nullptr;
    eng::GameObject* panel_ = nullptr;
    eng::UIButton* play_ = nullptr;
    eng::UIButton* quit_ = nullptr;
    std::vector<std::string> clicks_;
};

TEST_F(UIInputTest, ATapClicksTheButtonUnderThePointer) {
    TapCentre(play_->gameObject());
    TapCentre(quit_->gameObject());
    EXPECT_EQ(clicks_, (std::vector<std::string>{"ButtonPlay", "ButtonQuit"}));
    EXPECT_EQ(play_->clickCount(), 1);
    Tap({5, 5});  // beside everything
    EXPECT_EQ(clicks_.size(), 2u);
}

TEST_F(UIInputTest, TheDispatcherSwitchedOffIgnoresClicks) {
    // Turning off the object and turning off just the component are separate switches, and either
    // one alone has to stop the clicks.
    struct Case {
        const char* how;
        std::function<void(bool)> set;
    } cases[] = {
        {"object deactivated", [this](bool on) { dispatcherObject_->SetActive(on); }},
        {"component disabled", [this](bool on) { dispatcherObject_->GetComponent<eng::UIInputDispatcher>()->SetEnabled(on); }},
    };
    for (const Case& c : cases) {
        clicks_.clear();
        c.set(false);
        TapCentre(play_->gameObject());
        EXPECT_TRUE(clicks_.empty()) << c.how;
        // Switching back on and tapping again shows that the switch was what held the click back,
        // not a tap that missed. It also restores the state the next case starts from.
        c.set(true);
        TapCentre(play_->gameObject());
        EXPECT_EQ(clicks_.size(), 1u) << c.how << ", switched back on";
    }
}

TEST_F(UIInputTest, AButtonThatIsNotInteractableIgnoresPresses) {
    // The listener sits on the button's own object, so both bindings name that object as their
    // target and their operations end up in one list, in order of arrival.
    auto* down = play_->gameObject().AddComponent<Listener>();
    play_->onPointerDown.AddCall(&play_->gameObject(), "PointerDown");
    play_->onPointerUp.AddCall(&play_->gameObject(), "PointerUp");
    struct Case {
        const char* how;
        std::function<void(bool)> set;
    } cases[] = {
        {"button flag", [this](bool on) { play_->interactable = on; }},
        {"group above it", [this](bool on) {
             auto* g = panel_->GetComponent<eng::UICanvasGroup>();
             // The group is added on the first call and found again on the second. The first case
             // never reaches this code, so the button flag is tested with no group in place.
             if (!g) g = panel_->AddComponent<eng::UICanvasGroup>();
             g->interactable = on;
         }},
    };
    for (const Case& c : cases) {
        clicks_.clear();
        down->calls.clear();
        c.set(false);
        // The button's own flag is true again by the second case, so a false answer there can come
        // only from the group on its parent.
        EXPECT_FALSE(play_->IsInteractable()) << c.how;
        TapCentre(play_->gameObject());
        EXPECT_TRUE(clicks_.empty()) << c.how;
        EXPECT_TRUE(down->calls.empty()) << c.how << ": no pointer bindings either";
        // The idle button still covers the panel: the press goes nowhere else.
        c.set(true);
        TapCentre(play_->gameObject());
        EXPECT_EQ(clicks_.size(), 1u) << c.how;
        // Comparing the whole list checks the order as well as the count: one down, then one up,
        // and nothing left over from the blocked tap.
        EXPECT_EQ(down->calls, (std::vector<std::string>{"PointerDown", "PointerUp"})) << c.how;
    }
}

TEST_F(UIInputTest, TheTopmostElementTakesThePressAndPassThroughFlagsLetItBelow) {
    // A later sibling draws on top of the play button and covers its centre.
    auto* cover = Image("Cover", panel_, {0.5f, 0.5f}, {100, 40}, {0, 100});
    // The cover has a button of its own so that the list shows who took the press, not merely that
    // the play button missed it.
    auto* coverButton = cover->gameObject().AddComponent<eng::UIButton>();
    coverButton->onClick.AddListener([this] { clicks_.push_back("Cover"); });
    TapCentre(play_->gameObject());
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Cover"}));

    clicks_.clear();
    cover->raycastTarget = false;
    TapCentre(play_->gameObject());
    EXPECT_EQ(clicks_, (std::vector<std::string>{"ButtonPlay"})) << "not a hit target";

    clicks_.clear();
    // The hit flag is set back first, so that the group's setting is what lets the press through
    // this time.
    cover->raycastTarget = true;
    cover->gameObject().AddComponent<eng::UICanvasGroup>()->blocksRaycasts = false;
    TapCentre(play_->gameObject());
    EXPECT_EQ(clicks_, (std::vector<std::string>{"ButtonPlay"})) << "a group that does not block";

    clicks_.clear();
    cover->gameObject().SetActive(false);
    TapCentre(play_->gameObject());
    EXPECT_EQ(clicks_, (std::vector<std::string>{"ButtonPlay"})) << "inactive";
}

TEST_F(UIInputTest, AnOverlayCanvasSortedAboveBlocksTheOneBelow) {
    auto* overlayObject = scene().CreateObject("Blocker");
    // The blocker is a second canvas with a higher sort order. Its image has no button, so a press
    // that it takes leaves no entry in the click list.
    overlayObject->AddComponent<eng::UICanvas>()->sortOrder = 5;
    auto* full = scene().CreateObject("Full", &overlayObject->transform());
    full->AddComponent<eng::UIRect>()->Stretch();
    full->AddComponent<eng::UIImage>()->color = eng::Color::Clear();
    TapCentre(play_->gameObject());
    EXPECT_TRUE(clicks_.empty()) << "an invisible full-screen image still blocks";
    // Deactivating the canvas object takes its child image out of the way too, and the same tap
    // reaches the play button again.
    overlayObject->SetActive(false);
    TapCentre(play_->gameObject());
    EXPECT_EQ(clicks_.size(), 1u);
}

TEST_F(UIInputTest, ALabelInsideAButtonPassesThePressToIt) {
    // The small image is centred on the button, so the tap hits the image first. It has no button
    // itself, and the press has to climb to the one on its parent.
    auto* label = Image("Text", &play_->gameObject(), {0.5f, 0.5f}, {50, 20});
    (void)label;
    TapCentre(play_->gameObject());
    EXPECT_EQ(clicks_, (std::vector<std::string>{"ButtonPlay"}));
}

TEST_F(UIInputTest, ReleasingAwayFromTheButtonIsNoClickButStillAPointerUp) {
    int ups = 0;
    play_->onPointerUp.AddListener([&] { ++ups; });
    // The finger is driven by hand because the press and the release fall in different places,
    // with a frame after each step so that the dispatcher sees them separately.
    input().FingerDown(0, play_->gameObject().GetComponent<eng::UIRect>()->ScreenBox().center());
    Frames(1);
    input().FingerMove(0, {5, 5});
    Frames(1);
    input().FingerUp(0);
    Frames(1);
    EXPECT_TRUE(clicks_.empty());
    // A click needs the release to be over the button, while the pointer-up goes to the element
    // that took the press, wherever the finger is by then.
    EXPECT_EQ(ups, 1);
}

TEST_F(UIInputTest, APointerUpArrivesEvenWhenTheDispatcherWentOffDuringThePress) {
    // A held backspace must learn of its release.
    int downs = 0, ups = 0;
    play_->onPointerDown.AddListener([&] { ++downs; });
    play_->onPointerUp.AddListener([&] { ++ups; });
    input().FingerDown(0, play_->gameObject().GetComponent<eng::UIRect>()->ScreenBox().center());
    Frames(1);
    // The finger stays down for three frames with the dispatcher off. The counts below require
    // exactly one release: neither lost nor repeated, and without a click.
    dispatcherObject_->SetActive(false);
    Frames(3);
    input().FingerUp(0);
    Frames(1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(clicks_.empty());
}

TEST_F(UIInputTest, BindingsByOperationNameReachTheTargetAndFollowCopies) {
    auto* dialog = scene().CreateObject("Dialog");
    auto* listener = dialog->AddComponent<Listener>();
    play_->onClick.AddCall(dialog, "IfClose");
    TapCentre(play_->gameObject());
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"IfClose"}));

    // A button template wired to its own child copies into a button wired to the copy.
    auto* tmpl = scene().CreateTemplate("Key");
    tmpl->AddComponent<eng::UIRect>();
    tmpl->AddComponent<eng::UIImage>();
    auto* tmplButton = tmpl->AddComponent<eng::UIButton>();
    auto* tmplTarget = scene().CreateTemplate("Target", &tmpl->transform());
    tmplTarget->AddComponent<Listener>();
    tmplButton->onClick.AddCall(tmplTarget, "PrintSymbol");
    auto* copy = scene().Instantiate(*tmpl, &panel_->transform());
    // The copy is placed in the panel's lower-left corner, clear of the two centred buttons, so
    // that the tap can land on nothing else.
    copy->GetComponent<eng::UIRect>()->Anchor({0, 0}, {40, 40}, {10, 10});
    TapCentre(*copy);
    auto* copyListener = copy->transform().Find("Target")->gameObject().GetComponent<Listener>();
    EXPECT_EQ(copyListener->calls, (std::vector<std::string>{"PrintSymbol"}));
    // If the copied binding still pointed at the template's child, the call would show up here
    // instead of in the copy.
    EXPECT_TRUE(tmplTarget->GetComponent<Listener>()->calls.empty());
}

TEST_F(UIInputTest, ScriptTapsFindUIButtonsByName) {
    std::string error;
    auto script = eng::Script::Parse("tap ButtonQuit\n", error);
    // A script that does not parse gives an empty result and fills error, so this must hold before
    // the script is dereferenced below.
    ASSERT_TRUE(script) << error;
    // The driver does not advance time itself here: it is given a callback that runs one frame of
    // the fixture.
    eng::ScriptDriver driver(engine(), input(), {[this] { Frames(1); }, nullptr});
    auto result = driver.Run(*script);
    ASSERT_TRUE(result.ok) << result.message;
    // One more frame lets input left by the last step reach the dispatcher before the clicks are
    // compared.
    Frames(1);
    EXPECT_EQ(clicks_, (std::vector<std::string>{"ButtonQuit"}));
}

}  // namespace
