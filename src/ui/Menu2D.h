// The menu controller: the overlay screens, the menu state, the click block, the rate prompt;
// the leaderboard, the upload and the name entry are parts of its own.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/FlowLinks.h"
#include "game/MenuType.h"
#include "ui/LeaderboardScreen.h"
#include "ui/NameEntry.h"
#include "ui/ScoreUpload.h"
#include "ui/ShareScore.h"

namespace eng {
class UIButton;
}
class Keyboard;
class MenuBanner;
class UiElement;
class UploadWindow;

// One exists, on the menu object; it registers itself in `Instance`, `Globals.menu` and
// the flow controller's links. The flow controller ignores world taps unless CanClick().
// The operations of the leaderboard, the upload and the name entry are its own, as the
// scene binds them; their work is done by `board`, `upload` and `nameEntry`.
class Menu2D : public eng::Behaviour {
    TW_COMPONENT(Menu2D)
public:
    eng::Handle<UiElement> m_Score;
    eng::Handle<UiElement> m_Quit;
    eng::Handle<eng::GameObject> leaderboard;
    eng::Handle<Keyboard> keyboard;
    eng::Handle<UiElement> nameConfirmPanel;
    eng::Handle<UploadWindow> uploadWindow;
    eng::Handle<eng::UIButton> btnSend;
    int leaderboardState = 0;
    eng::RoutineHandle routineGetScores;
    int routineNums = 0;
    int menuState = static_cast<int>(MenuType::MainMenu);
    eng::Handle<UiElement> m_MoreGame;
    eng::Handle<UiElement> m_RateGame;
    eng::Handle<eng::GameObject> m_EventSystem;
    static Menu2D* Instance;
    float clickableTimer = 0;
    bool clickable = true;

    // The banner of the ad component; empty until it registers.
    static MenuBanner* banner;

    // Seconds after a screen change during which clicks are refused: longer than the
    // 0.25 s fade, so a double tap cannot reach what the screen uncovers.
    static constexpr float kClickBlock = 0.3f;
    static constexpr float kScreenFade = 0.25f;
    static constexpr float kSwitchOffDelay = 0.25f;
    // Launches the rate prompt moves on when the player picks "later".
    static constexpr int kRateLaterLaunches = 4;

    // The parts, each answering to this controller (a copy's parts to the copy, once its
    // references are remapped).
    LeaderboardScreen board{*this};
    ScoreUpload upload{*this};
    NameEntry nameEntry{*this};
    ShareScore share;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowScreen(UiElement* scr);
    void HideScreen(UiElement* scr);
    void ShowScore();
    void HideScore();
    void ShowQuitConfirm();
    // Ends the application (exit status 0), also in the middle of a script.
    void Quit();
    void ShowRateMenu();
    void RateThis_Later();
    void RateThis_Never();
    void RateThis_Rate();
    void ShowElements(int state);
    void ShowMoreGame();
    void SetMenuState(int state) { menuState = state; }
    void SetMenuState(MenuType state) { menuState = static_cast<int>(state); }
    bool InState(MenuType state) const { return menuState == static_cast<int>(state); }
    bool CanClick() const { return InState(MenuType::MainMenu) && clickable; }
    // Pops `panel` open (isShow) or shut by scaling over `time` seconds; shut, it then
    // switches off the panel and the upload window.
    eng::Routine ScaleUIPanel(eng::Handle<eng::GameObject> panel, bool isShow, float time);

    // Sharing the best score (the share buttons of the leaderboard screen).
    std::string GetDesc(const std::string& title) const { return share.GetDesc(title); }
    void ShareFacebook() { share.ShareFacebook(); }
    void ShareTwitter() { share.ShareTwitter(); }
    void ShareVk() { share.ShareVk(); }

    // The leaderboard's table and rows.
    void GetScoresDataUI(const std::string& period) { board.GetScoresDataUI(period); }
    eng::Routine GetScoresData(std::string period) { return board.GetScoresData(std::move(period)); }
    void ClearLeaderboard() { board.ClearLeaderboard(); }
    void LeaderboardInfo(const std::string& str, int type) { board.LeaderboardInfo(str, type); }
    static std::string FormatNum(const std::string& str) { return LeaderboardScreen::FormatNum(str); }

    // The upload and its window.
    void PostScoresDataUI() { upload.PostScoresDataUI(); }
    eng::Routine PostScoresData() { return upload.PostScoresData(); }
    void ShowPostError() { upload.ShowPostError(); }
    void UploadConfirmShow() { upload.UploadConfirmShow(); }
    void UploadConfirmMessage(const std::string& str, int type) { upload.UploadConfirmMessage(str, type); }
    void UploadConfirmHide() { upload.UploadConfirmHide(); }
    void SendScore() { upload.SendScore(); }

    // The name entry on the on-screen keyboard.
    void ShowKeyboard() { nameEntry.ShowKeyboard(); }
    void SaveName() { nameEntry.SaveName(); }
    void KeyboardEnter() { nameEntry.KeyboardEnter(); }

    // One of the four overlays (leaderboard, more games, quit, rate).
    bool IsOverlay(const UiElement* scr) const;
    // The back button while an overlay has the input: closes the topmost one.
    void Back();

    bool Call(std::string_view operation) override;
    void RemapReferences(const eng::CloneMap& map) override;
    void Dump(nlohmann::json& out) const override;

private:
    bool IsBannerScreen(const UiElement* scr) const;
};
