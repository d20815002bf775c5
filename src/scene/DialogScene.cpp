// Layouts of the five dialogs: their panels, titles, setting rows, buttons, gold and stars.
#include "scene/DialogScene.h"

#include "engine/anim/Animation.h"
#include "engine/core/Scene.h"
#include "game/MainControl.h"
#include "game/Panel.h"
#include "scene/FlowClips.h"
#include "scene/FlowWidgets.h"

namespace scene {
namespace {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

// Layout, in world units from the dialog's centre. The view is 10 units tall and at
// least 13.3 wide (4:3), so panels stay within 10.4 x 8.4.
constexpr float kRowLabelX = -4.4f;   // left edge of a setting's name
constexpr float kArrowDownX = 0.6f;   // the decrease arrow
constexpr float kValueX = 2.35f;      // the value between the arrows
constexpr float kArrowUpX = 4.1f;     // the increase arrow
constexpr float kArrowSize = 0.8f;
constexpr Vec2 kDialogButton{3.6f, 0.95f};
constexpr float kButtonPairX = 2.2f;  // two buttons side by side, each this far from the centre

// A dialog node with its panel, its title, its clips and its `Panel`.
GameObject* MakeDialog(GameObject& anchor, const char* name, Vec2 panelSize, const char* titleKey, float titleY,
                       bool final, eng::AnimationClip panelOn) {
    GameObject* d = anchor.scene().CreateObject(name, &anchor.transform());
    d->transform().SetLocalPosition({0, kPanelAway, 0});
    auto* anim = d->AddComponent<eng::Animation>();
    anim->AddClip(std::move(panelOn));
    anim->AddClip(PanelOffClip());
    d->AddComponent<Panel>()->isFinalPanel = final;
    // The shade is as tall as the distance a closed dialog waits below: out of view then.
    MakePicture(*d, "Shade", Shade({30.0f, -kPanelAway}), {0, 0, 0}, kDialogOrder - 1);
    MakePicture(*d, "Panel", DialogPanel(panelSize), {0, 0, 0}, kDialogOrder);
    MakeLabel(*d, titleKey, {0, titleY, 0}, 0.62f, kTextTitle, kDialogOrder + 2);
    return d;
}

// One setting: its name on the left, the value between two arrows on the right.
eng::TextMesh* MakeSettingRow(GameObject& dialog, float y, const char* labelKey, const char* downButton,
                              const char* valueName, const char* upButton) {
    MakeLabel(dialog, labelKey, {kRowLabelX, y, 0}, 0.38f, kTextLight, kDialogOrder + 2, eng::TextAnchor::MiddleLeft);
    MakeArrow(dialog, downButton, {kArrowDownX, y, 0}, kArrowSize, false, kDialogOrder + 1);
    eng::TextMesh* value = MakeLabel(dialog, valueName, {kValueX, y, 0}, 0.44f, kTextTitle, kDialogOrder + 2);
    MakeArrow(dialog, upButton, {kArrowUpX, y, 0}, kArrowSize, true, kDialogOrder + 1);
    return value;
}

GameObject* MakeDialogButton(GameObject& dialog, const char* action, const char* captionKey, Vec3 pos, PlateStyle style,
                             bool gameControl) {
    GameObject* b = MakeButton(dialog, action, captionKey, pos, kDialogButton, style, kDialogOrder + 1);
    // The create-maze and settings dialogs run in dialog mode, where only these count.
    if (gameControl) b->tag = "GameControl";
    return b;
}

void BuildCreateMaze(GameObject& anchor, MainControl& mc) {
    GameObject* d = MakeDialog(anchor, "CreateMazeDialog", {10.4f, 8.4f}, "CreateMazeTitleText", 3.45f, false,
                               PanelOnClip());
    mc.createMazeDialog = d;
    mc.sizeText = &MakeSettingRow(*d, 2.3f, "MazeSizeLabelText", "BtnSizeDwn", "SizeValue", "BtnSizeUp")->gameObject();
    mc.zombieText =
        &MakeSettingRow(*d, 1.3f, "ZombiesLabelText", "BtnZombieDwn", "ZombieValue", "BtnZombieUp")->gameObject();
    mc.flaresText =
        &MakeSettingRow(*d, 0.3f, "FlaresLabelText", "BtnFlareDwn", "FlaresValue", "BtnFlareUp")->gameObject();
    mc.markText =
        &MakeSettingRow(*d, -0.7f, "MarksLabelText", "BtnTracesDwn", "MarksValue", "BtnTracesUp")->gameObject();
    mc.keyText = &MakeSettingRow(*d, -1.7f, "KeyLabelText", "BtnKeyDwn", "KeyValue", "BtnKeyUp")->gameObject();
    MakeDialogButton(*d, "ButtonPlay", "StartText", {-kButtonPairX, -3.0f, 0}, PlateStyle::Gold, true);
    MakeDialogButton(*d, "ButtonCancel", "CancelText", {kButtonPairX, -3.0f, 0}, PlateStyle::Stone, true);
}

void BuildSettings(GameObject& anchor, MainControl& mc) {
    GameObject* d =
        MakeDialog(anchor, "SettingsDialog", {10.4f, 6.6f}, "SettingsTitleText", 2.55f, false, PanelOnClip());
    mc.settingsDialog = d;
    mc.soundText = &MakeSettingRow(*d, 1.4f, "SoundLabelText", "BtnSoundDwn", "SoundValue", "BtnSoundUp")->gameObject();
    mc.controlText =
        &MakeSettingRow(*d, 0.3f, "ControlLabelText", "BtnCtrlDwn", "ControlValue", "BtnCtrlUp")->gameObject();
    mc.runButtonText =
        &MakeSettingRow(*d, -0.8f, "PadSideLabelText", "BtnRunDwn", "PadSideValue", "BtnRunUp")->gameObject();
    // Every setting is stored the moment it changes: the way out says OK, not Cancel.
    MakeDialogButton(*d, "ButtonCancel", "OkText", {0, -2.25f, 0}, PlateStyle::Gold, true);
}

eng::Animation* MakeStar(GameObject& dialog, const char* name, float x, float size, const char* clip, float delay) {
    MakePicture(dialog, std::string(name) + "Socket", StarSocket(size), {x, 1.55f, 0}, kDialogOrder + 1);
    GameObject* s = MakePicture(dialog, name, StarSprite(size), {x, 1.55f, 0}, kDialogOrder + 2);
    s->transform().SetLocalScale({0, 0, 1});  // hidden until earned
    auto* anim = s->AddComponent<eng::Animation>();
    anim->AddClip(ZeroClip());
    anim->AddClip(StarClip(clip, delay));
    anim->clip = clip;
    return anim;
}

void BuildFinal(GameObject& anchor, MainControl& mc) {
    GameObject* d = MakeDialog(anchor, "FinalDialog", {10.0f, 7.6f}, "LevelCompleteText", 3.0f, true, PanelOnClip());
    mc.finalDialog = d;
    // Seconds between the stars' pops, one after the other.
    constexpr float kStarGap = 0.3f;
    mc.star1 = MakeStar(*d, "Star1", -1.7f, 1.3f, "Star1", 0);
    mc.star2 = MakeStar(*d, "Star2", 0, 1.6f, "Star2", kStarGap);
    mc.star3 = MakeStar(*d, "Star3", 1.7f, 1.3f, "Star3", 2 * kStarGap);
    MakeLabel(*d, "GoldCollectedLabelText", {-3.9f, 0.1f, 0}, 0.42f, kTextLight, kDialogOrder + 2,
              eng::TextAnchor::MiddleLeft);
    mc.gCountText = &MakeLabel(*d, "GoldCount", {3.9f, 0.1f, 0}, 0.5f, kTextTitle, kDialogOrder + 2,
                               eng::TextAnchor::MiddleRight)
                         ->gameObject();
    MakeLabel(*d, "GoldTotalLabelText", {-3.9f, -0.85f, 0}, 0.42f, kTextLight, kDialogOrder + 2,
              eng::TextAnchor::MiddleLeft);
    mc.gAllText = &MakeLabel(*d, "GoldAll", {3.9f, -0.85f, 0}, 0.5f, kTextTitle, kDialogOrder + 2,
                             eng::TextAnchor::MiddleRight)
                       ->gameObject();
    MakeDialogButton(*d, "ButtonNextLevel", "NextLevelText", {-kButtonPairX, -2.55f, 0}, PlateStyle::Gold, false);
    MakeDialogButton(*d, "ButtonMenu", "MenuText", {kButtonPairX, -2.55f, 0}, PlateStyle::Stone, false);
}

void BuildDeath(GameObject& anchor, MainControl& mc) {
    // Its arrival also asks for the death bubble ("Death").
    GameObject* d = MakeDialog(anchor, "DeathDialog", {9.0f, 4.6f}, "DeathTitleText", 1.2f, false, DeathPanelOnClip());
    mc.deathDialog = d;
    MakeDialogButton(*d, "ButtonReplay", "ReplayText", {-kButtonPairX, -0.95f, 0}, PlateStyle::Gold, false);
    MakeDialogButton(*d, "ButtonMenu", "MenuText", {kButtonPairX, -0.95f, 0}, PlateStyle::Stone, false);
}

void BuildQuestion(GameObject& anchor, MainControl& mc) {
    GameObject* d = MakeDialog(anchor, "QuestionDialog", {9.0f, 6.4f}, "PauseTitleText", 2.2f, false, PanelOnClip());
    mc.questionDialog = d;
    MakeLabel(*d, "ResumeHintText", {0, 1.3f, 0}, 0.34f, kTextLight, kDialogOrder + 2);
    // The way back into the level, first and in gold: what a second tap on pause does.
    MakeDialogButton(*d, "ButtonContinue", "ContinueText", {0, 0.15f, 0}, PlateStyle::Gold, false);
    MakeDialogButton(*d, "ButtonReplay", "RestartText", {-kButtonPairX, -1.55f, 0}, PlateStyle::Stone, false);
    MakeDialogButton(*d, "ButtonMenu", "MenuText", {kButtonPairX, -1.55f, 0}, PlateStyle::Stone, false);
}

}  // namespace

void BuildDialogs(GameObject& anchor, MainControl& control) {
    BuildCreateMaze(anchor, control);
    BuildSettings(anchor, control);
    BuildFinal(anchor, control);
    BuildDeath(anchor, control);
    BuildQuestion(anchor, control);
}

}  // namespace scene
