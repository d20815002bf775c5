// The flow controller: modes, taps, the action table, level starts and the main screen.
#include "game/MainControl.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "actors/Control2D.h"
#include "actors/LevelStartDef.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/NamedOperations.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "profile/Counter.h"
#include "game/FlowLinks.h"
#include "game/Globals.h"
#include "game/DialogRules.h"
#include "game/LevelTable.h"
#include "engine/core/TextHolder.h"
#include "maze/MazeGenerator2d.h"
#include "profile/Sys.h"
#include "text/Localizer.h"

namespace {

// The action table, in the order names are compared. Setting buttons are not here: they
// act at once in the tap (ApplySettingButton) and their delayed action does nothing.
struct ActionRow {
    const char* name;
    void (*run)(MainControl&);
};

// A setting button of the create-maze dialog: a step within a range, or a toggle.
struct StepButton {
    const char* name;
    // A pointer to member lets one loop step any of the four counters; the object is supplied
    // where the row is applied.
    int MainControl::*value;
    int step;
    // Both ends are allowed values. A step that would pass one is dropped, not cut to fit: at size
    // 60, +2 gives 62 and the size stays 60.
    int low, high;
};
// clang-format off
const StepButton kStepButtons[] = {
    // button          value                           step  range
    {"BtnSizeUp",     &MainControl::mazeSizeSet,     +2,   6, 60},
    {"BtnSizeDwn",    &MainControl::mazeSizeSet,     -2,   6, 60},
    {"BtnZombieUp",   &MainControl::zombieCountSet,  +1,   0, 25},
    {"BtnZombieDwn",  &MainControl::zombieCountSet,  -1,   0, 25},
    {"BtnFlareUp",    &MainControl::flaresCountSet,  +1,   0, 20},
    {"BtnFlareDwn",   &MainControl::flaresCountSet,  -1,   0, 20},
    {"BtnTracesUp",   &MainControl::markCountSet,    +1,   0, 40},
    {"BtnTracesDwn",  &MainControl::markCountSet,    -1,   0, 40},
};
// clang-format on

struct ToggleButton {
    const char* name;
    bool MainControl::*value;
    // Picks the refresh that follows the flip. The settings dialog's refresh also stores the
    // values and sets the volume, while the create-maze one only rewrites labels.
    bool settingsDialog;  // else the create-maze dialog
};
// Both arrows of a pair name the same bool, and either one flips it.
const ToggleButton kToggleButtons[] = {
    {"BtnKeyUp", &MainControl::keySet, false},
    {"BtnKeyDwn", &MainControl::keySet, false},
    {"BtnRunUp", &MainControl::runButtonRight, true},
    {"BtnRunDwn", &MainControl::runButtonRight, true},
    {"BtnCtrlUp", &MainControl::controlButtons, true},
    {"BtnCtrlDwn", &MainControl::controlButtons, true},
    {"BtnSoundUp", &MainControl::soundOn, true},
    {"BtnSoundDwn", &MainControl::soundOn, true},
};

// An empty handle or an object without a text component is passed over, so callers need not check
// which labels the scene has wired.
void SetLabel(const eng::Handle<eng::GameObject>& object, const std::string& text) {
    if (!object) return;
    if (auto* label = object->GetComponent<eng::TextHolder>()) label->SetText(text);
}

// The language file's text for a key; empty when the file lacks it.
std::string Text(const std::string& key) { return Localizer::TextOf(key); }

// Tells the buttons that act in the tap from those that act through the delayed action table. A
// new row in either table above is picked up here without further change.
bool IsSettingButton(std::string_view name) {
    for (const StepButton& b : kStepButtons)
        if (name == b.name) return true;
    for (const ToggleButton& b : kToggleButtons)
        if (name == b.name) return true;
    return false;
}

}  // namespace

void MainControl::Awake() {
    // A generator wired in the scene wins; the one on this object only fills an empty reference.
    if (!mazeGenScript) mazeGenScript = gameObject().GetComponent<MazeGenerator2d>();
    // The resting places are recorded before PlaceMenu first runs, because PlaceMenu computes its
    // positions from them. Recording them after a move would shift the menu for good.
    if (menuGUI) menuHome_ = menuGUI->transform().localPosition();
    if (controlGUI) controlHome_ = controlGUI->transform().localPosition();
    // The stored sound setting; the volume belongs to the process, so it is set both ways.
    if (!eng::Prefs::HasKey("Audio")) eng::Prefs::SetInt("Audio", 1);
    // Only a stored 0 mutes; any other value counts as sound on.
    eng::AudioListener::SetVolume(eng::Prefs::GetInt("Audio", 1) == 0 ? 0.0f : 1.0f);
    if (Control2D* pc = playerControl()) pc->PlayMenuMusic();
}

// After every creation handler: the profile is loaded and the language file applied.
void MainControl::Start() { ShowProgress(); }

void MainControl::ShowProgress() {
    SetLabel(menuGoldText, DialogRules::FormatGold(Globals::bestScore) + "$");
    // A negative stored counter is taken as 0 before the next level is worked out, so the label
    // never starts from a negative number.
    SetLabel(menuLevelText, Text("LevelText") + " " +
                                std::to_string(Counter::Next(std::max(0, eng::Prefs::GetInt("ProgressLevel", 0)))));
}

Control2D* MainControl::playerControl() const { return gameObject().GetComponent<Control2D>(); }

bool MainControl::IsOpen(const eng::Handle<eng::GameObject>& dialog) {
    // The comparison has no tolerance: a dialog partway through its slide is not open, and the
    // callers that ask here then leave it alone.
    return dialog && dialog->transform().localPosition() == eng::Vec3{0, 0, 0};
}

// ---- Taps -------------------------------------------------------------------------------

bool MainControl::MenuBlocksInput() const {
    const MenuOverlay* m = FlowLinks::menu;
    // The ad is asked about first, so it blocks input even when no menu overlay is linked. Without
    // an overlay only the ad can block.
    if (FlowLinks::promo && FlowLinks::promo->CoversScreen()) return true;
    return m && (m->menuState() != static_cast<int>(MenuType::MainMenu) || !m->clickable());
}

void MainControl::Update() {
    // A blocked frame skips the held arrow too, so its hold time stands still until input is let
    // through again.
    if (MenuBlocksInput()) return;
    HandleBackKey();
    // The press and the repeat exclude each other within a frame: the frame that starts a hold
    // adds nothing to its time. A press over a banner counts as no tap and falls through to the
    // repeat check.
    if (eng::Input::GetMouseButtonDown(0) && !(FlowLinks::promo && FlowLinks::promo->CoversPointer())) HandleTap();
    else RepeatHeldArrow();
}

eng::GameObject* MainControl::ObjectUnderPointer() const {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return nullptr;
    eng::Vec2 screen = eng::Input::mousePosition();
    eng::Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    // The point probe (what a ray cast of zero direction gives), with a fixed choice when
    // colliders overlap: the one nearest the camera, so an open dialog's button wins over
    // the menu button or the wall behind it.
    eng::Collider2D* hit = eng::Physics2D::OverlapPoint(world.xy(), eng::Physics2D::kDefaultRaycastLayers);
    return hit ? &hit->gameObject() : nullptr;
}

void MainControl::PressButton(eng::GameObject& button) {
    // The click sound belongs to the animation: an object without one gives neither, so tapping
    // plain scenery stays silent.
    if (auto* anim = button.GetComponent<eng::Animation>()) {
        anim->Play("SimpleButton");
        if (clickSound) clickSound->Play();
    }
}

void MainControl::HandleTap() {
    // In play the player controller has the taps.
    if (mode_ == FlowMode::Play) return;
    // A second tap while a level is being built or a dialog slides away would act on a
    // screen that is no longer there.
    if (LevelBuilding() || AnyDialogClosing()) return;
    switch (mode_) {
        case FlowMode::Menu:
        case FlowMode::LeavingSetDialog:
        case FlowMode::Paused: TapInMenu(); break;
        case FlowMode::SetDialog: TapInSetDialog(); break;
        case FlowMode::Play: break;
    }
}

void MainControl::TapInMenu() {
    eng::GameObject* hit = ObjectUnderPointer();
    if (!hit) return;
    // The object's name doubles as the action name. A second tap on the same button within the 0.2
    // s delay is dropped here, while a different button still gets through.
    if (ActionPending(hit->name)) return;
    // Objects tagged "GameControl" animate themselves (the player's pad and buttons).
    if (!hit->CompareTag("GameControl")) PressButton(*hit);
    eng::Log::Write(hit->name);
    // Any collider gets this far, including ones that are not buttons. Their names have no row in
    // the action table, so the delayed action ends without effect.
    RoutineStarter(hit->name);
}

void MainControl::TapInSetDialog() {
    eng::GameObject* hit = ObjectUnderPointer();
    if (!hit || !hit->CompareTag("GameControl")) return;
    std::string name = hit->name;
    // Setting buttons act in the tap itself, so quick taps on an arrow all count.
    const bool setting = IsSettingButton(name);
    // The pending test would swallow quick taps, since each setting tap also leaves a delayed
    // action behind; setting buttons therefore skip it.
    if (!setting && ActionPending(name)) return;
    PressButton(*hit);
    RoutineStarter(name);
    if (setting) {
        ApplySettingButton(name);
        // Toggles are remembered as well, but RepeatHeldArrow forgets them at their first due
        // repeat, when RepeatSettingButton returns false.
        heldButton_ = name;
        heldFor_ = 0;
        repeats_ = 0;
    }
}

// Runs in frames without a new tap and steps the arrow remembered by TapInSetDialog. Releasing the
// pointer, leaving the dialog mode or sliding off the button ends the hold; sliding back does not
// resume it, a new press is needed.
void MainControl::RepeatHeldArrow() {
    if (heldButton_.empty()) return;
    if (mode_ != FlowMode::SetDialog || !eng::Input::GetMouseButton(0)) {
        heldButton_.clear();
        return;
    }
    eng::GameObject* under = ObjectUnderPointer();
    // Compared by name, the same key the setting tables use, so no pointer to a scene object is
    // kept between frames.
    if (!under || under->name != heldButton_) {
        heldButton_.clear();
        return;
    }
    heldFor_ += eng::Time::deltaTime();
    // Every repeat that is due by now, so a slow frame does not slow the count.
    while (heldFor_ >= kRepeatDelay + repeats_ * kRepeatInterval) {
        // Repeats fall due at 0.4, 0.48, 0.56 s and so on. If a slow frame brings the hold from
        // 0.3 to 0.5 s, the loop steps twice, for 0.4 and 0.48, and stops at 0.56. Raising the
        // count moves the threshold on, which is what ends the loop.
        ++repeats_;
        if (!RepeatSettingButton(heldButton_)) {
            heldButton_.clear();
            return;
        }
    }
}

// Looks only at the way out. A missing node or a node without an animation counts as not closing,
// so nothing waits for a clip that cannot play.
bool MainControl::Closing(const eng::Handle<eng::GameObject>& node) {
    auto* anim = node ? node->GetComponent<eng::Animation>() : nullptr;
    return anim && anim->IsPlaying("PanelOff");
}

bool MainControl::AnyDialogClosing() const {
    for (const auto* d : {&finalDialog, &createMazeDialog, &settingsDialog, &deathDialog, &questionDialog})
        if (Closing(*d)) return true;
    return false;
}

bool MainControl::LevelBuilding() const {
    // A level start has two phases. This routine covers the clearing and the request; once it
    // ends, the generator's own state below covers the carving.
    if (playGame_.running()) return true;
    const MazeGenerator2d* gen = mazeGenScript.get();
    // The size test keeps a generator that has no maze size yet from counting as busy, which would
    // lock out taps on the main screen.
    return gen && gen->size > 0 && !gen->endGeneration;
}

bool MainControl::ActionPending(std::string_view actionName) const {
    // The list can still hold finished routines, since they are swept out only when the next
    // action is added. The running test is what makes an entry count.
    for (const auto& [name, handle] : actions_)
        if (name == actionName && handle.running()) return true;
    return false;
}

void MainControl::AskForAction(const std::string& actionName) {
    if (!ActionPending(actionName)) RoutineStarter(actionName);
}

// The mode alone is not enough: the final and death dialogs also put the flow in Menu mode, over a
// level that has not been cleared yet. The level flag tells the two apart.
bool MainControl::OnMainScreen() const { return mode_ == FlowMode::Menu && !inLevel_; }

void MainControl::SetMode(FlowMode mode) { mode_ = mode; }

// Keeps the dialog half of the mode: with a create-maze or settings dialog up the result is
// LeavingSetDialog, otherwise Menu. DialogClosed later reads that half to decide where to go.
void MainControl::EnterMenu() {
    const bool dialog = IsSetDialog(mode_);
    SetMode(dialog ? FlowMode::LeavingSetDialog : FlowMode::Menu);
}

// The counterpart of EnterMenu: a dialog mode becomes SetDialog, anything else becomes Play.
void MainControl::LeaveMenu() {
    const bool dialog = IsSetDialog(mode_);
    SetMode(dialog ? FlowMode::SetDialog : FlowMode::Play);
}

// Has to run before the mode changes, as it acts only while the mode is still Paused; ActionMenu
// calls it ahead of LeaveMenu for that reason.
void MainControl::LeavePause() {
    if (mode_ != FlowMode::Paused) return;
    if (Control2D* pc = playerControl()) pc->Halt();
}

void MainControl::OfferQuit() {
    eng::Log::Write("back key: quit offered");
    AskForAction("ButtonQuit");
}

// Covers both directions, unlike Closing: the back key must also wait for a dialog that is still
// coming in.
bool MainControl::ClipRunning(const eng::Handle<eng::GameObject>& node) {
    auto* anim = node ? node->GetComponent<eng::Animation>() : nullptr;
    return anim && (anim->IsPlaying("PanelOn") || anim->IsPlaying("PanelOff"));
}

void MainControl::HandleBackKey() {
    if (!eng::Input::GetKeyDown("escape")) return;
    // A dialog on its way in or out takes no back press: the first one would race it.
    for (const auto* d : {&finalDialog, &createMazeDialog, &settingsDialog, &deathDialog, &questionDialog})
        if (ClipRunning(*d)) return;
    if (LevelBuilding()) return;
    switch (mode_) {
        case FlowMode::SetDialog:
            // The mode is set before the dialog has arrived, so the position decides whether there
            // is anything to cancel yet.
            if (IsOpen(createMazeDialog) || IsOpen(settingsDialog)) AskForAction("ButtonCancel");
            break;
        case FlowMode::Menu:
        case FlowMode::LeavingSetDialog:
        case FlowMode::Paused:
            // Android's back closes the pause dialog and goes on playing.
            if (IsOpen(questionDialog)) AskForAction("ButtonContinue");
            else if (IsOpen(finalDialog) || IsOpen(deathDialog)) AskForAction("ButtonMenu");
            else if (OnMainScreen()) OfferQuit();
            break;
        case FlowMode::Play: break;  // the player controller has the key
    }
}

// ---- Actions ----------------------------------------------------------------------------

void MainControl::RoutineStarter(const std::string& actionName) {
    // Sweeping out finished routines before each addition keeps the list from growing over a
    // session. There is no check for duplicates here: two calls with one name run the action
    // twice, so callers that mind ask ActionPending first.
    std::erase_if(actions_, [](const auto& a) { return !a.second.running(); });
    actions_.emplace_back(actionName, StartCoroutine(WaitAndRun(actionName), "WaitAndRun"));
}

// The name is taken by value so that the routine owns it across the wait. A reference could
// outlive its string, for instance the name of a tapped object destroyed in the meantime.
eng::Routine MainControl::WaitAndRun(std::string actionName) {
    co_await eng::WaitForSeconds{kActionDelay};
    RunAction(actionName);
}

// Filing the wait under the button's name makes ActionPending true for as long as the dialog holds
// on, so repeated taps on that button do not queue a second follow-up.
void MainControl::QueueAfterClose(const std::string& actionName, FollowUp followUp, Holding dialogHolds) {
    std::erase_if(actions_, [](const auto& a) { return !a.second.running(); });
    actions_.emplace_back(actionName, StartCoroutine(RunAfterClose(followUp, dialogHolds), "RunAfterClose"));
}

eng::Routine MainControl::RunAfterClose(FollowUp followUp, Holding dialogHolds) {
    do {
        // The wait comes before the first look, so the follow-up is at least one delay away. If
        // the dialog lets go 0.5 s after the request, the looks at 0.2 and 0.4 s fail and the
        // follow-up runs at about 0.6 s.
        co_await eng::WaitForSeconds{kActionDelay};
    } while ((this->*dialogHolds)());
    (this->*followUp)();
}

void MainControl::StartLevelFromMenu() {
    // A dialog opened by a tap while the create-maze dialog slid away keeps the input.
    if (mode_ == FlowMode::Menu || mode_ == FlowMode::LeavingSetDialog) StartLevel();
}

// The wait ends at whichever comes first: the mode moving on or the closing clip no longer
// playing.
bool MainControl::CreateMazeDialogLeaving() const {
    // Without a closing clip there is no closing report to wait for.
    return mode_ == FlowMode::LeavingSetDialog && Closing(createMazeDialog);
}

void MainControl::RunAction(const std::string& actionName) {
    using Op = NamedOperation<MainControl>;
    // Names here are matched against scene object names as well as names started from code, such
    // as "NextLevel" from ActionNextLevel. Renaming a button in the scene without its row
    // disconnects it.
    static const Op kActions[] = {
        {"ButtonPlay", RunMember<&MainControl::ActionPlay>},
        {"ButtonCancel", RunMember<&MainControl::ActionCancel>},
        {"ButtonTop", RunMember<&MainControl::LoadTop>},
        {"ButtonSet", RunMember<&MainControl::OpenSetDialog>},
        {"ButtonSettings", RunMember<&MainControl::OpenSettingsDialog>},
        {"ButtonQuit",
         [](MainControl&) {
             if (MenuOverlay* overlay = FlowLinks::menu) {
                 overlay->ShowQuitScreen();
                 // Any state other than MainMenu makes MenuBlocksInput true, so taps and the back
                 // key stay off the scene behind the quit screen.
                 overlay->SetMenuState(static_cast<int>(MenuType::ExitMenu));
             }
         }},
        {"ButtonMoreGame",
         [](MainControl&) {
             if (FlowLinks::moreGame) FlowLinks::moreGame();
         }},
        {"ButtonRateGame",
         [](MainControl&) {
             if (FlowLinks::rateGame) FlowLinks::rateGame();
         }},
        {"MoreGameButton",
         [](MainControl&) {
             if (MenuOverlay* overlay = FlowLinks::menu) overlay->ShowMoreGames();
         }},
        {"ButtonReplay", RunMember<&MainControl::ActionReplay>},
        {"ButtonMenu", RunMember<&MainControl::ActionMenu>},
        {"ButtonNextLevel", RunMember<&MainControl::ActionNextLevel>},
        {"NextLevel", RunMember<&MainControl::StartLevel>},
        {"ButtonContinue", RunMember<&MainControl::Resume>},
        {"ShowStartBuble", RunMember<&MainControl::ActionStartBuble>},
        {"Death", RunMember<&MainControl::ActionDeath>},
        {"OneStar", [](MainControl& m) { m.ActionStars(1); }},
        {"TwoStar", [](MainControl& m) { m.ActionStars(2); }},
        {"ThreeStar", [](MainControl& m) { m.ActionStars(3); }},
    };
    RunNamed(kActions, *this, actionName);
}

void MainControl::StartLevel() {
    if (playGame_.running()) return;
    // The handle is kept so that LevelBuilding and the guard above can see the start under way. It
    // covers PlayGame only, not the carving that follows.
    playGame_ = StartCoroutine(PlayGame(), "PlayGame");
}

// From a menu mode the level starts at once. From the create-maze dialog the dialog is closed
// first and the start is queued behind it.
void MainControl::ActionPlay() {
    switch (mode_) {
        case FlowMode::Menu:
        case FlowMode::LeavingSetDialog:
        case FlowMode::Paused: StartLevel(); return;
        case FlowMode::SetDialog: break;
        case FlowMode::Play: return;  // the tap came too late: a level is in play
    }
    // From the create-maze dialog: close it, then start the hand-made level once it has
    // reported its closing.
    if (!IsOpen(createMazeDialog)) return;
    // The mode and the clip come before the queue because CreateMazeDialogLeaving tests both;
    // without them the wait would end at its first look.
    SetMode(FlowMode::LeavingSetDialog);
    PlayClip(createMazeDialog, "PanelOff");
    QueueAfterClose("ButtonPlay", &MainControl::StartLevelFromMenu, &MainControl::CreateMazeDialogLeaving);
    // PlanLevel reads this flag when the queued start runs, at least one delay from now, so
    // setting it after queueing is early enough.
    handMade = true;
}

void MainControl::ActionCancel() {
    EnterMenu();
    // Drops the create-maze choice, so the next level comes from the level table again.
    handMade = false;
    if (IsOpen(createMazeDialog)) PlayClip(createMazeDialog, "PanelOff");
    else if (IsOpen(settingsDialog)) PlayClip(settingsDialog, "PanelOff");
}

// Leaves handMade alone: a hand-made level is replayed with the same settings, while a table level
// is planned afresh and its zombie count drawn again.
void MainControl::ActionReplay() {
    if (mode_ == FlowMode::Play || mode_ == FlowMode::SetDialog) {
        StartLevel();
        return;
    }
    LeavePause();
    if (IsOpen(deathDialog)) PlayClip(deathDialog, "PanelOff");
    else if (IsOpen(questionDialog)) PlayClip(questionDialog, "PanelOff");
    // The level restarts once the closing dialog has reported its end.
    QueueAfterClose("ButtonReplay", &MainControl::StartLevel, &MainControl::menu);
}

void MainControl::ActionMenu() {
    if (mode_ == FlowMode::Play || mode_ == FlowMode::SetDialog) {
        BackToMainScreen();
        return;
    }
    LeavePause();
    if (IsOpen(finalDialog)) PlayClip(finalDialog, "PanelOff");
    else if (IsOpen(deathDialog)) PlayClip(deathDialog, "PanelOff");
    else if (IsOpen(questionDialog)) PlayClip(questionDialog, "PanelOff");
    QueueAfterClose("ButtonMenu", &MainControl::BackToMainScreen, &MainControl::menu);
    // With menu mode left here, FinalDialogClosed returns early if the final dialog reports its
    // end, and the return to the main screen is left to the queued follow-up.
    LeaveMenu();
    handMade = false;
}

void MainControl::ActionNextLevel() {
    // The start goes through the action table, so it comes 0.2 s later, after the final dialog has
    // begun to slide out.
    RoutineStarter("NextLevel");
    PlayClip(finalDialog, "PanelOff");
    // Keeps FinalDialogClosed from taking the closing dialog as a return to the main screen, which
    // it does in menu mode.
    LeaveMenu();
}

void MainControl::ActionStartBuble() {
    Control2D* pc = playerControl();
    if (!pc) return;
    if (handMade) pc->ShowHandmadeBuble();
    else pc->ShowStartBuble();
}

void MainControl::ActionDeath() {
    if (Control2D* pc = playerControl()) pc->ShowDeathBuble();
}

// The counts add up: 1 plays the first star, 2 adds the second and 3 plays all three.
void MainControl::ActionStars(int count) {
    if (star1) star1->Play();
    if (count >= 2 && star2) star2->PlayQueued("Star2");
    if (count >= 3 && star3) star3->PlayQueued("Star3");
}

void MainControl::PlayClip(const eng::Handle<eng::GameObject>& node, std::string_view clip) {
    if (!node) return;
    if (auto* anim = node->GetComponent<eng::Animation>()) anim->Play(clip);
}

void MainControl::PlayClip(const eng::Handle<eng::Animation>& anim, std::string_view clip) {
    if (anim) anim->Play(clip);
}

// ---- Levels -----------------------------------------------------------------------------

eng::Routine MainControl::PlayGame() {
    // Only a start from a menu mode has to move the menu out. After ActionNextLevel, for example,
    // the mode is already Play and this step is skipped.
    if (IsMenu(mode_)) {
        LeaveMenu();
        PlaceMenu(false);
    }
    // Set before the first wait, so OnMainScreen is false from the moment the start begins.
    inLevel_ = true;
    ClearMaze(true);
    // The old level is cleared and the new one requested on different sides of a fixed update, not
    // in one go.
    co_await eng::WaitForFixedUpdate{};
    if (!mazeGenScript) {
        eng::Log::Warning("MainControl: no maze generator, no level");
        co_return;
    }
    // The plan is made after the wait, from the settings and the stored level counter as they
    // stand then. Waiting for the build in a separate routine lets this one end while the maze is
    // still being carved.
    StartCoroutine(EnterBuiltLevel(mazeGenScript->GenerateMaze(PlanLevel())), "EnterBuiltLevel");
}

eng::Routine MainControl::EnterBuiltLevel(LevelBuild build) {
    // Resumes inside the generator's finish, the frame the level is ready; a build given
    // up for a newer one ends here.
    co_await build.done();
    if (!build.built()) co_return;
    const LevelBuilt& level = build.result();
    // Stored even if no player controller is found below; OpenFinalDialog rates the collected
    // items against this number.
    itemsOnLevel = level.itemsPlaced;
    Control2D* pc = playerControl();
    if (!pc) co_return;
    LevelStartDef def;
    def.player = level.player;
    def.entrance = level.entrance;
    def.exit = level.exit;
    // Taken from the plan the level was built with, not from the current settings, which may have
    // changed since.
    def.mazeSize = level.plan.mazeSize;
    def.handMade = level.plan.handMade;
    def.flares = level.plan.flares;
    def.marks = level.plan.marks;
    // The player's way back: it opens the final, death and question dialogs through this
    // interface.
    def.flow = this;
    pc->EnterLevel(def);
}

LevelPlan MainControl::PlanLevel() {
    LevelPlan plan;
    plan.handMade = handMade;
    if (handMade) {
        plan.mazeSize = mazeSizeSet;
        plan.zombies = zombieCountSet;
        plan.key = keySet;
        plan.flares = flaresCountSet;
        plan.marks = markCountSet;
    } else {
        // For a stored counter of 12 the last row that starts at or below it is the one for 10: a
        // maze of 10 cells per side and 2 or 3 zombies. Without a stored counter the first row
        // applies: size 6 and no zombies.
        const LevelRow& row = LevelTable::For(eng::Prefs::GetInt("ProgressLevel", 0));
        plan.mazeSize = row.size;
        plan.zombies = LevelTable::DrawZombies(row);
        // Table levels set no flares or marks here, so those keep the defaults of LevelPlan.
        plan.key = true;
    }
    if (const Control2D* pc = playerControl()) plan.playerTemplate = pc->wiring().playerTemplate;
    return plan;
}

void MainControl::ClearMaze(bool forNextRoom) {
    eng::Scene& scene = gameObject().scene();
    // The object tagged "Maze" stays in the scene and only lets go of its mesh, whereas the parts,
    // enemies and blood below are destroyed.
    if (eng::GameObject* merged = scene.FindWithTag("Maze"))
        if (auto* filter = merged->GetComponent<eng::MeshFilter>()) filter->sharedMesh.reset();
    for (const char* tag : {"MazePart", "Enemy", "Blood"})
        for (eng::GameObject* o : scene.FindGameObjectsWithTag(tag)) scene.Destroy(o);
    // The player is looked up first and destroyed last, so that EndLevel still runs with the
    // player's object in place.
    eng::GameObject* player = scene.FindWithTag("Player");
    if (Control2D* pc = playerControl()) pc->EndLevel(!forNextRoom);
    if (player) scene.Destroy(player);
    // Returns the stars to their "Zero" clip, so the next final dialog does not open with the last
    // level's stars.
    for (const auto* star : {&star1, &star2, &star3}) PlayClip(*star, "Zero");
}

void MainControl::BackToMainScreen() {
    EnterMenu();
    ClearMaze(false);
    inLevel_ = false;
    PlaceMenu(true);
    // Written anew on each return, since the level just left may have changed the gold and the
    // level counter.
    ShowProgress();
    if (menuParticles) menuParticles->Play();
    if (backSprite) backSprite->SetEnabled(true);
    if (title) title->SetActive(true);
}

void MainControl::PlaceMenu(bool shown) {
    // Placed, not moved: showing the menu twice leaves it where showing it once does.
    if (menuGUI) menuGUI->transform().SetLocalPosition(menuHome_ + eng::Vec3::Up() * (shown ? 0 : kMenuShift));
    // Showing the menu sends the control layer 10 units below its resting place. Hiding the menu
    // does not bring it back here.
    if (controlGUI && shown) controlGUI->transform().SetLocalPosition(controlHome_ - eng::Vec3::Up() * kMenuShift);
}

void MainControl::DialogClosed() {
    // Closing the create-maze or settings dialog returns to the menu, an in-game one to play.
    const bool dialog = IsSetDialog(mode_);
    SetMode(dialog ? FlowMode::Menu : FlowMode::Play);
}

void MainControl::FinalDialogClosed() {
    // Menu mode here means that neither "next level" nor "menu" has answered the dialog, as both
    // leave that mode when they run.
    if (!IsMenu(mode_)) return;
    LeaveMenu();
    BackToMainScreen();
}

void MainControl::LoadTop() {
    if (MenuOverlay* overlay = FlowLinks::menu) overlay->ShowScore();
}

void MainControl::DelayShowAdv() {
    if (AdFront* promo = FlowLinks::promo) promo->ShowInterstitial();
}

void MainControl::Quit() {
    // Signing out comes first, as the quit request ends the game.
    if (AdFront* promo = FlowLinks::promo) promo->SignOut();
    eng::Application::Quit();
}

// ---- Dialogs ----------------------------------------------------------------------------

void MainControl::OpenSetDialog() {
    SetMode(FlowMode::SetDialog);
    // Each opening starts from these values, so choices from an earlier visit are not kept. The
    // size starts at its lowest and, in steps of 2, stays even.
    mazeSizeSet = 6;
    zombieCountSet = 0;
    flaresCountSet = 0;
    markCountSet = 3;
    keySet = true;
    SetDialogUpdate();
    PlayClip(createMazeDialog, "PanelOn");
}

void MainControl::SetDialogUpdate() {
    SetLabel(sizeText, std::to_string(mazeSizeSet));
    SetLabel(zombieText, std::to_string(zombieCountSet));
    SetLabel(flaresText, std::to_string(flaresCountSet));
    SetLabel(markText, std::to_string(markCountSet));
    SetLabel(keyText, Text(keySet ? "YesText" : "NoText"));
}

void MainControl::OpenSettingsDialog() {
    SetMode(FlowMode::SetDialog);
    // Awake has already stored a value for "Audio", so the default of 0 does not decide the
    // setting at a first launch.
    soundOn = eng::Prefs::GetInt("Audio", 0) != 0;
    // The next two settings are stored inverted: 0, also the value when nothing is stored, means
    // on-screen buttons and the run button on the right.
    controlButtons = eng::Prefs::GetInt("ControlType", 0) == 0;
    runButtonRight = eng::Prefs::GetInt("RunButtonSide", 0) == 0;
    // The refresh writes the values back as well, so merely opening the dialog stores the defaults
    // of settings that were missing.
    SettingsDialogUpdate();
    PlayClip(settingsDialog, "PanelOn");
}

// Shows, stores and applies the values in one go after each toggle. Cancel therefore only closes
// the dialog; it does not undo a change.
void MainControl::SettingsDialogUpdate() {
    SetLabel(soundText, Text(soundOn ? "SoundOnText" : "SoundOffText"));
    eng::Prefs::SetInt("Audio", soundOn ? 1 : 0);
    eng::AudioListener::SetVolume(soundOn ? 1.0f : 0.0f);
    SetLabel(controlText, Text(controlButtons ? "ButtonsText" : "TiltText"));
    eng::Prefs::SetInt("ControlType", controlButtons ? 0 : 1);
    SetLabel(runButtonText, Text(runButtonRight ? "FromRightText" : "FromLeftText"));
    eng::Prefs::SetInt("RunButtonSide", runButtonRight ? 0 : 1);
}

bool MainControl::RepeatSettingButton(std::string_view name) {
    // True even at the end of a range, where the value no longer moves, so a held arrow stays held
    // instead of being dropped.
    for (const StepButton& b : kStepButtons)
        if (name == b.name) return ApplySettingButton(name);
    return false;  // toggles would flicker
}

bool MainControl::ApplySettingButton(std::string_view name) {
    for (const StepButton& b : kStepButtons) {
        if (name != b.name) continue;
        // The new value is worked out first and stored only if it lies in range: 0 zombies with a
        // step of -1 gives -1 and stays 0.
        int next = this->*b.value + b.step;
        if (next >= b.low && next <= b.high) this->*b.value = next;
        SetDialogUpdate();
        return true;
    }
    for (const ToggleButton& b : kToggleButtons) {
        if (name != b.name) continue;
        this->*b.value = !(this->*b.value);
        if (b.settingsDialog) SettingsDialogUpdate();
        else SetDialogUpdate();
        return true;
    }
    return false;
}

void MainControl::OpenFinalDialog(int items) {
    Control2D* pc = playerControl();
    // Without a player controller the level counts as having brought no gold, and the stored total
    // is kept.
    int collected = pc ? pc->goldCollected : 0;
    // Summed wide: a total past the integer range stays at its largest value instead of
    // wrapping into a negative gold total.
    long long sum = static_cast<long long>(collected) + eng::Prefs::GetInt("Gold", 0);
    int total = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    // Saved as the dialog opens, so the gold does not depend on which button answers it.
    Sys::SaveCoin(total);
    SetLabel(gCountText, DialogRules::FormatGold(collected) + "$");
    SetLabel(gAllText, DialogRules::FormatGold(total) + "$");
    PlayClip(finalDialog, "PanelOn");
    EnterMenu();
    // The star action may be absent, and then no star plays. Otherwise it runs after the usual 0.2
    // s delay.
    if (auto stars = DialogRules::StarAction(items, itemsOnLevel)) RoutineStarter(*stars);
    // Called by name, so DelayShowAdv needs its row in Call's table.
    Invoke("DelayShowAdv", kFinalAdDelay);
}

void MainControl::OpenDeathDialog() {
    PlayClip(deathDialog, "PanelOn");
    // Unlike the final dialog, this one adds no gold to the stored total.
    EnterMenu();
    Invoke("DelayShowAdv", kDeathAdDelay);
}

void MainControl::OpenQuestionDialog() {
    switch (mode_) {
        case FlowMode::Play:
            PlayClip(questionDialog, "PanelOn");
            SetMode(FlowMode::Paused);
            break;
        // Asking again while paused acts as "Continue", so one request both opens and closes the
        // pause.
        case FlowMode::Paused: Resume(); break;
        // Asked for outside play (a scene event): the dialog toggles as it always has.
        case FlowMode::Menu:
        case FlowMode::LeavingSetDialog:
            PlayClip(questionDialog, "PanelOff");
            LeaveMenu();
            break;
        case FlowMode::SetDialog:
            PlayClip(questionDialog, "PanelOn");
            EnterMenu();
            break;
    }
}

void MainControl::Resume() {
    // The action arrives 0.2 s after its tap; if another one has ended the pause by then, it must
    // not force the mode back to Play.
    if (mode_ != FlowMode::Paused) return;
    PlayClip(questionDialog, "PanelOff");
    SetMode(FlowMode::Play);
}

bool MainControl::Call(std::string_view operation) {
    // A method meant for a delayed call or an animation event needs a row here under the exact
    // name used there.
    static const NamedOperation<MainControl> kOperations[] = {
        {"DelayShowAdv", RunMember<&MainControl::DelayShowAdv>},
        {"Quit", RunMember<&MainControl::Quit>},
        {"BackToMainScreen", RunMember<&MainControl::BackToMainScreen>},
        {"DialogClosed", RunMember<&MainControl::DialogClosed>},
        {"FinalDialogClosed", RunMember<&MainControl::FinalDialogClosed>},
        {"OpenQuestionDialog", RunMember<&MainControl::OpenQuestionDialog>},
        {"OpenDeathDialog", RunMember<&MainControl::OpenDeathDialog>},
    };
    return RunNamed(kOperations, *this, operation);
}

// Every scene handle of the class is listed, because a copied controller would otherwise keep
// referring to the original's objects. A new handle field has to be added here too.
void MainControl::RemapReferences(const eng::CloneMap& map) {
    map.Fix(mazeGenScript);
    map.Fix(menuParticles);
    for (auto* h : {&menuGUI, &controlGUI, &finalDialog, &createMazeDialog, &settingsDialog, &deathDialog,
                    &questionDialog, &gCountText, &gAllText, &sizeText, &zombieText, &flaresText, &markText,
                    &keyText, &runButtonText, &controlText, &soundText, &title, &menuGoldText, &menuLevelText})
        map.Fix(*h);
    map.Fix(backSprite);
    for (auto* s : {&star1, &star2, &star3}) map.Fix(*s);
    map.Fix(clickSound);
}

void MainControl::Dump(nlohmann::json& out) const {
    // The mode is written together with the two flags derived from it, so a reader of the dump
    // need not know how modes map to them.
    out["mode"] = FlowModeName(mode_);
    out["menu"] = menu();
    out["setDialog"] = setDialog();
    out["handMade"] = handMade;
    out["itemsOnLevel"] = itemsOnLevel;
    out["mazeSizeSet"] = mazeSizeSet;
    out["zombieCountSet"] = zombieCountSet;
    out["flaresCountSet"] = flaresCountSet;
    out["markCountSet"] = markCountSet;
    out["keySet"] = keySet;
    out["soundOn"] = soundOn;
    out["controlButtons"] = controlButtons;
    out["runButtonRight"] = runButtonRight;
}
