// The menu controller: the overlay screens, the menu state, the click block, the rate prompt.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/FlowLinks.h"
#include "profile/ScoreProtocol.h"
#include "ui/ShareScore.h"

namespace eng {
class HttpTransfer;
class UIButton;
class UILabel;
}
class Keyboard;
class LeaderBoard;
class MenuBanner;
class UiElement;
class UploadWindow;

// Values of `menuState`: which overlay has the input.
enum class MenuType : int {
    MainMenu = 0,
    ExitMenu = 1,
    MoreGameMenu = 2,
    ScoreMenu = 3,
    RateMenu = 4,
    // The name label's entry, over the leaderboard.
    KeyboardMenu = 31,
    // The entry a first upload opens because it needs a name.
    NameEntryMenu = 32,
};

// One exists, on the menu object; it registers itself in `Instance`, `Globals.menu` and
// the flow controller's links. The flow controller ignores world taps unless CanClick().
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
    int menuState = 0;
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
    // Sharing the best score (the share buttons of the leaderboard screen).
    std::string GetDesc(const std::string& title) const { return share.GetDesc(title); }
    void ShareFacebook() { share.ShareFacebook(); }
    void ShareTwitter() { share.ShareTwitter(); }
    void ShareVk() { share.ShareVk(); }
    ShareScore share;
    void SetMenuState(int state) { menuState = state; }
    bool CanClick() const { return menuState == 0 && clickable; }
    // Pops `panel` open (isShow) or shut by scaling over `time` seconds; shut, it then
    // switches off the panel and the upload window.
    eng::Routine ScaleUIPanel(eng::Handle<eng::GameObject> panel, bool isShow, float time);

    // The score server (the leaderboard's table and the upload). A request gives up after
    // these many seconds of no answer and shows the failure text.
    static constexpr float kBoardTimeout = 15.0f;
    static constexpr float kUploadTimeout = 20.0f;
    // A row shows at most this many UTF-16 units of a name, as many as a player can type.
    static constexpr std::size_t kRowNameUnits = 15;
    // How long an upload's outcome stays up once its window was closed.
    static constexpr float kNoticeSeconds = 2.5f;
    // The busy wheels, on while a board or an upload request is out.
    eng::Handle<eng::GameObject> boardWheel;
    eng::Handle<eng::GameObject> uploadWheel;
    // A short line over every screen.
    eng::Handle<eng::GameObject> noticePanel;
    eng::Handle<eng::UILabel> notice;
    // The board's rows from a reply: names cut to a row and cleared of control characters.
    static std::vector<ScoreEntry> RowsOf(const std::string& reply, std::size_t rows);
    void ShowNotice(const std::string& text);
    // The line under the list with the player's place when their row is not shown.
    eng::Handle<eng::UILabel> ownRank;
    void ShowOwnRank(const OwnRank& own, const std::vector<ScoreEntry>& entries);
    void GetScoresDataUI(const std::string& period);
    eng::Routine GetScoresData(std::string period);
    void PostScoresDataUI();
    eng::Routine PostScoresData();
    void ShowPostError();
    void UploadConfirmShow();
    // `type` 0 in progress, 1 success, 2 failure; other values keep the elements.
    void UploadConfirmMessage(const std::string& str, int type);
    void UploadConfirmHide();
    void SendScore();

    // The leaderboard's rows and information line.
    void ClearLeaderboard();
    // `type` 1 is an error (orange); anything else the normal green.
    void LeaderboardInfo(const std::string& str, int type);
    static std::string FormatNum(const std::string& str);

    // Name entry on the on-screen keyboard. The reason a name was refused shows in the
    // name panel until the next key.
    eng::Handle<eng::UILabel> nameReason;
    void ShowNameReason(const std::string& textId);
    void ShowKeyboard();
    void SaveName();
    void KeyboardEnter();

    static constexpr eng::Color kInfoNormal{0.4f, 0.95f, 0.36f, 0.6f};
    static constexpr eng::Color kInfoError{1.0f, 0.39f, 0.0f, 0.7f};
    static constexpr eng::Color kMessageOther{1.0f, 1.0f, 1.0f, 0.8f};

    // One of the four overlays (leaderboard, more games, quit, rate).
    bool IsOverlay(const UiElement* scr) const;
    // The back button while an overlay has the input: closes the topmost one.
    void Back();

    bool Call(std::string_view operation) override;
    void RemapReferences(const eng::CloneMap& map) override;
    void Dump(nlohmann::json& out) const override;

private:
    bool IsBannerScreen(const UiElement* scr) const;
    // The table's content behaviour, and the scroll list's information label.
    LeaderBoard* Board() const;
    eng::UILabel* InfoLabel() const;
    // The upload window's panel and its three children.
    eng::GameObject* UploadPanel() const;
    // Starts a GET on the engine's client; nothing when the engine has none.
    static std::shared_ptr<eng::HttpTransfer> Fetch(const std::string& url);
    // Leaves a name entry: the keys slide out and the typed text goes.
    void CancelNameEntry();
    // True while `t` is out and the deadline (real time) is ahead; `wheel` turns meanwhile.
    static bool StillWaiting(const std::shared_ptr<eng::HttpTransfer>& t, float deadline,
                             const eng::Handle<eng::GameObject>& wheel);
    eng::Routine NoticeFor(float seconds);
    eng::RoutineHandle routineReload_;
    bool uploadClosing_ = false;  // the upload window is on its way out: a second close is no close
    eng::RoutineHandle routineNotice_;
    bool periodFailed_ = false;
    void SetOwnRankLine(const std::string& text);  // the last request for leaderboardState failed
    bool scoresStarted_ = false;  // routineGetScores has been set
};
