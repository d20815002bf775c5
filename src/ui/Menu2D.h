// The menu controller: the overlay screens, the menu state, the click block, the rate prompt.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/FlowLinks.h"

namespace eng {
class UIButton;
}
class MenuBanner;
class UiElement;
class UploadWindow;

// Values of `menuState`: which overlay has the input. 32 (no member) marks a name entry
// opened because a first upload needs a name.
enum class MenuType : int {
    MainMenu = 0,
    ExitMenu = 1,
    MoreGameMenu = 2,
    ScoreMenu = 3,
    RateMenu = 4,
    KeyboardMenu = 31,
};

// One exists, on the menu object; it registers itself in `Instance`, `Globals.menu` and
// the flow controller's links. The flow controller ignores world taps unless CanClick().
class Menu2D : public eng::Behaviour {
    TW_COMPONENT(Menu2D)
public:
    eng::Handle<UiElement> m_Score;
    eng::Handle<UiElement> m_Quit;
    eng::Handle<eng::GameObject> leaderboard;
    // The on-screen keyboard's object; the keyboard behaviour comes with the name entry.
    eng::Handle<eng::GameObject> keyboard;
    eng::Handle<UiElement> nameConfirmPanel;
    eng::Handle<UploadWindow> uploadWindow;
    eng::Handle<eng::UIButton> btnSend;
    int leaderboardState = 0;
    eng::RoutineHandle routineGetScores;
    int routineNums = 0;
    int menuState = 0;
    eng::Handle<UiElement> m_MoreGame;
    eng::Handle<UiElement> m_RateGame;
    eng::Handle<eng::GameObject> m_EventSystem;
    static Menu2D* Instance;
    float clickableTimer = 0;
    bool clickable = true;

    // The banner of the ad component, and the leaderboard download of the score client
    // (`GetScoresDataUI` with a period: "today", "month", "alltime"); both stay empty
    // until those parts register.
    static MenuBanner* banner;
    static std::function<void(Menu2D&, const std::string& period)> scoresRequest;

    // Seconds after a screen change during which clicks are refused: longer than the
    // 0.25 s fade, so a double tap cannot reach what the screen uncovers.
    static constexpr float kClickBlock = 0.3f;
    static constexpr float kScreenFade = 0.25f;
    static constexpr float kSwitchOffDelay = 0.25f;
    // Launches the rate prompt moves on when the player picks "later".
    static constexpr int kRateLaterLaunches = 4;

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
    bool CanClick() const { return menuState == 0 && clickable; }
    // Pops `panel` open (isShow) or shut by scaling over `time` seconds; shut, it then
    // switches off the panel and the upload window.
    eng::Routine ScaleUIPanel(eng::Handle<eng::GameObject> panel, bool isShow, float time);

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
