// The game flow controller: menu, dialog and play modes, taps on scene buttons turned into
// named actions, level starts from the level table, the return to the main screen and the
// five dialogs.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace eng {
class Animation;
class AudioSource;
class ParticleSystem;
}  // namespace eng
class Control2D;
class MazeGenerator2d;

// Sits on the main camera object beside the maze generator and the player controller.
//
// Modes: `menu` true is menu mode (the main screen, or an in-game dialog is open: any
// collider takes taps); `menu` false with `setDialog` true is dialog mode (the create-maze
// or settings dialog: only colliders tagged "GameControl"); both false is play, or a
// level being built, where the player controller has the input.
//
// Every action runs in its own routine 0.2 s after it was asked for. A dialog counts as
// open exactly while its node stands at local position (0, 0, 0).
class MainControl : public eng::Behaviour {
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

    // Set when a level is built: the items placed in it.
    int itemsOnLevel = 0;

    // Modes.
    bool menu = true;
    bool setDialog = false;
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

    // Handlers.
    void Awake() override;
    void Update() override;
    // Operations callable by name (delayed calls, animation events, scene bindings).
    bool Call(std::string_view operation) override;

    // Starts `WaitAndRun(actionName)`: the action runs 0.2 s from now.
    void RoutineStarter(const std::string& actionName);
    eng::Routine WaitAndRun(std::string actionName);
    // Performs one action of the action table at once; an unknown name does nothing.
    void RunAction(const std::string& actionName);
    eng::Routine PlayGame();
    void BackToMainScreen();
    void ClearMaze(bool forNextRoom);
    void DialogClosed();
    void FinalDialogClosed();
    void LoadTop();
    bool isMenuMode() const { return menu; }
    void DelayShowAdv();
    void Quit();

    // The dialogs.
    void OpenSetDialog();
    void SetDialogUpdate();
    void OpenSettingsDialog();
    void SettingsDialogUpdate();
    void OpenFinalDialog(int items);
    void OpenDeathDialog();
    void OpenQuestionDialog();
    // Applies a setting button of the create-maze or settings dialog and refreshes that
    // dialog's texts; false for any other name.
    bool ApplySettingButton(std::string_view name);

    // True while the dialog's node stands exactly at local position (0, 0, 0).
    static bool IsOpen(const eng::Handle<eng::GameObject>& dialog);
    // The player controller on the same object, or nullptr.
    Control2D* playerControl() const;

    void RemapReferences(const eng::CloneMap& map) override;
    void Dump(nlohmann::json& out) const override;

private:
    // Taps are ignored while the menu controller has an overlay up or blocks clicks, and
    // where an ad covers the pointer.
    bool MenuBlocksInput() const;
    // The collider under the primary pointer this frame: its object, or nullptr.
    eng::GameObject* ObjectUnderPointer() const;
    void HandleTap();
    // Android's back button (escape on desktop) outside play.
    void HandleBackKey();
    void PressButton(eng::GameObject& button);
    static void PlayClip(const eng::Handle<eng::GameObject>& node, std::string_view clip);
    static void PlayClip(const eng::Handle<eng::Animation>& anim, std::string_view clip);
    static bool ClipRunning(const eng::Handle<eng::GameObject>& node);
    void ActionPlay();
    void ActionCancel();
    void ActionReplay();
    void ActionMenu();
    void ActionNextLevel();
    void ActionStartBuble();
    void ActionDeath();
    void ActionStars(int count);

    // Where the menu layer rests on the main screen, to tell the main screen from play.
    eng::Vec3 menuHome_;
    bool menuHomeKnown_ = false;
};
