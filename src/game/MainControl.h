// The game flow controller: menu, dialog and play modes, taps on scene buttons turned into
// named actions, level starts from the level table, the return to the main screen and the
// five dialogs.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "actors/LevelFlow.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/FlowMode.h"
#include "maze/LevelPlan.h"

namespace eng {
class Animation;
class AudioSource;
class ParticleSystem;
}  // namespace eng
class Control2D;
class MazeGenerator2d;

// Sits on the main camera object beside the maze generator and the player controller, and
// owns the level: it hands the generator a plan, waits for the built level and starts the
// player with it. Neither of the other two calls it back; the player reports to it through
// the LevelFlow it is handed with each level.
//
// The mode (FlowMode) says who takes taps, and it alone holds the pause; `menu` and
// `setDialog` are read from it. Menu
// mode (the main screen, or an in-game dialog is open): any collider takes taps; dialog
// mode (the create-maze or settings dialog): only colliders tagged "GameControl"; play, or
// a level being built: the player controller has the input.
//
// Every action runs in its own routine 0.2 s after it was asked for; what an answered
// dialog leads to (Play from create-maze, Replay, Menu) runs once it has closed, looked
// at every 0.2 s. A dialog counts as open exactly while its node stands at local
// position (0, 0, 0).
class MainControl : public eng::Behaviour, public LevelFlow {
    TW_COMPONENT(MainControl)
public:
    // Scene references. Text fields name objects that carry a text component.
    eng::Handle<eng::ParticleSystem> menuParticles;
    eng::Handle<MazeGenerator2d> mazeGenScript;   // the same object's generator when unset
    eng::Handle<eng::GameObject> menuGUI;
    eng::Handle<eng::GameObject> controlGUI;
    eng::Handle<eng::GameObject> finalDialog, createMazeDialog, settingsDialog, deathDialog, questionDialog;
    eng::Handle<eng::GameObject> gCountText, gAllText;
    eng::Handle<eng::Component> backSprite;
    eng::Handle<eng::Animation> star1, star2, star3;
    eng::Handle<eng::AudioSource> clickSound;
    eng::Handle<eng::GameObject> sizeText, zombieText, flaresText, markText, keyText;
    eng::Handle<eng::GameObject> runButtonText, controlText, soundText;
    eng::Handle<eng::GameObject> title;
    // Main-screen labels: the gold total and the level about to be played.
    eng::Handle<eng::GameObject> menuGoldText, menuLevelText;

    // Set when a level is built: the items placed in it.
    int itemsOnLevel = 0;

    // The mode, changed only through SetMode.
    FlowMode mode() const { return mode_; }
    void SetMode(FlowMode mode);
    bool menu() const { return IsMenu(mode_); }
    bool setDialog() const { return IsSetDialog(mode_); }
    // The next level uses the create-maze settings instead of the level sequence.
    bool handMade = false;

    // Create-maze settings (not stored) and settings-dialog values (stored).
    int mazeSizeSet = 0;
    int zombieCountSet = 0;
    int flaresCountSet = 0;
    int markCountSet = 0;
    bool keySet = false;
    bool soundOn = false;
    bool controlButtons = false;
    bool runButtonRight = false;

    // Seconds between a tap (or any request) and its action.
    static constexpr float kActionDelay = 0.2f;
    // World units the menu layers move to leave the view and come back.
    static constexpr float kMenuShift = 10.0f;
    // Seconds from opening the final and death dialogs to the interstitial ad.
    static constexpr float kFinalAdDelay = 0.15f;
    static constexpr float kDeathAdDelay = 0.1f;
    // A held create-maze arrow repeats after this many seconds, then at this interval:
    // slow enough that a tap is one step, quick enough to cross 6..60 in under 2 s.
    static constexpr float kRepeatDelay = 0.4f;
    static constexpr float kRepeatInterval = 0.08f;

    // Handlers.
    void Awake() override;
    void Start() override;
    void Update() override;
    // Operations callable by name (delayed calls, animation events, scene bindings).
    bool Call(std::string_view operation) override;

    // Starts `WaitAndRun(actionName)`: the action runs 0.2 s from now.
    void RoutineStarter(const std::string& actionName);
    eng::Routine WaitAndRun(std::string actionName);
    // Performs one action of the action table at once; an unknown name does nothing.
    void RunAction(const std::string& actionName);
    // A level start: hides the menu, clears the last level and asks the generator for the
    // next from its plan; `EnterBuiltLevel` waits for the built level and starts the player.
    eng::Routine PlayGame();
    eng::Routine EnterBuiltLevel(LevelBuild build);
    // The next level as the create-maze settings or the level table ask for it (the table's
    // zombie count is drawn here).
    LevelPlan PlanLevel();
    // Starts `PlayGame` unless a level start is already under way.
    void StartLevel();
    void BackToMainScreen();
    void ClearMaze(bool forNextRoom);
    void DialogClosed();
    void FinalDialogClosed();
    void LoadTop();
    bool isMenuMode() const { return menu(); }
    void DelayShowAdv();
    void Quit();
    // The back key on the main screen: the offer to leave the game.
    void OfferQuit();
    // The main screen is up: no level in play and no dialog open.
    bool OnMainScreen() const;
    // A level is being built: its start routine or the carving is under way.
    bool LevelBuilding() const;
    // An action of this name waits for its time or is running.
    bool ActionPending(std::string_view actionName) const;
    // Writes the gold total and the next level into the main-screen labels.
    void ShowProgress();

    // The dialogs.
    void OpenSetDialog();
    void SetDialogUpdate();
    void OpenSettingsDialog();
    void SettingsDialogUpdate();
    void OpenFinalDialog(int items) override;
    void OpenDeathDialog() override;
    void OpenQuestionDialog() override;
    bool Paused() const override { return mode_ == FlowMode::Paused; }
    // "Continue": the question dialog goes and the paused level plays on.
    void Resume();
    // Applies a setting button of the create-maze or settings dialog and refreshes that
    // dialog's texts; false for any other name.
    bool ApplySettingButton(std::string_view name);
    // A held create-maze arrow steps again; false for buttons that do not repeat.
    bool RepeatSettingButton(std::string_view name);

    // True while the dialog's node stands exactly at local position (0, 0, 0).
    static bool IsOpen(const eng::Handle<eng::GameObject>& dialog);
    // The player controller on the same object, or nullptr.
    Control2D* playerControl() const;

    void RemapReferences(const eng::CloneMap& map) override;
    void Dump(nlohmann::json& out) const override;

private:
    // Input is ignored while the menu controller has an overlay up or blocks clicks, and
    // while a full-screen ad is up; a tap is also ignored where a banner lies under it.
    bool MenuBlocksInput() const;
    // The collider under the primary pointer this frame: its object, or nullptr.
    eng::GameObject* ObjectUnderPointer() const;
    void HandleTap();
    // Android's back button (escape on desktop) outside play.
    void HandleBackKey();
    void PressButton(eng::GameObject& button);
    void RepeatHeldArrow();
    static void PlayClip(const eng::Handle<eng::GameObject>& node, std::string_view clip);
    static void PlayClip(const eng::Handle<eng::Animation>& anim, std::string_view clip);
    static bool ClipRunning(const eng::Handle<eng::GameObject>& node);
    static bool Closing(const eng::Handle<eng::GameObject>& node);
    bool AnyDialogClosing() const;
    // Starts the action of a tapped button or a key, unless the same one already waits.
    void AskForAction(const std::string& actionName);
    // An answered dialog's follow-up: one routine, pending under the action's name, looks
    // every action delay whether the dialog still holds the input and then runs `followUp`.
    using FollowUp = void (MainControl::*)();
    using Holding = bool (MainControl::*)() const;
    void QueueAfterClose(const std::string& actionName, FollowUp followUp, Holding dialogHolds);
    eng::Routine RunAfterClose(FollowUp followUp, Holding dialogHolds);
    // The answered create-maze dialog is still sliding away.
    bool CreateMazeDialogLeaving() const;
    // Its follow-up: the hand-made level, unless another dialog has taken the input.
    void StartLevelFromMenu();
    // Menu mode on or off; whether a create-maze or settings dialog is up stays as it is.
    void EnterMenu();
    void LeaveMenu();
    // The taps of the menu modes and of the create-maze and settings dialogs.
    void TapInMenu();
    void TapInSetDialog();
    // A paused level is left for good (replay, main screen): the player stays still until
    // the level is cleared.
    void LeavePause();
    // Puts the menu layers where a fresh start has them, or out of view above.
    void PlaceMenu(bool shown);
    void ActionPlay();
    void ActionCancel();
    void ActionReplay();
    void ActionMenu();
    void ActionNextLevel();
    void ActionStartBuble();
    void ActionDeath();
    void ActionStars(int count);

    FlowMode mode_ = FlowMode::Menu;
    // Where the menu layers rest, relative to the camera, on the main screen.
    eng::Vec3 menuHome_;
    eng::Vec3 controlHome_;
    // A level was started and the main screen has not been shown since.
    bool inLevel_ = false;
    eng::RoutineHandle playGame_;
    std::vector<std::pair<std::string, eng::RoutineHandle>> actions_;
    // The create-maze arrow under a held finger, and for how long.
    std::string heldButton_;
    float heldFor_ = 0;
    int repeats_ = 0;
};
