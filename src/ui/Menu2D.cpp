// Menu2D: overlay screens shown and hidden, the state the flow controller reads, the rate prompt.
#include "ui/Menu2D.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NamedOperations.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvasGroup.h"
#include "profile/Counter.h"
#include "game/Globals.h"
#include "ui/Button2D.h"
#include "ui/Keyboard.h"
#include "ui/MenuBanner.h"
#include "ui/UiElement.h"
#include "ui/UploadWindow.h"
#include "util/ScoreWire.h"

// Runs the menu's overlay screens. ShowScreen and HideScreen start a screen's fade, pass the
// change on to its direct children and begin a short click block, which Update lifts. menuState
// records what has the input: Back reads it to choose what to close, and the flow controller reads
// it through MenuLink. MenuLink looks up Instance on each call, so it answers with defaults until
// Awake has registered a controller and again after OnDestroy.
Menu2D* Menu2D::Instance = nullptr;
MenuBanner* Menu2D::banner = nullptr;

namespace {

float Now() { return eng::Time::realtimeSinceStartup(); }

// What the flow controller sees of the menu controller: always the registered one.
class MenuLink : public MenuOverlay {
public:
    int menuState() const override {
        return Menu2D::Instance ? Menu2D::Instance->menuState : static_cast<int>(MenuType::MainMenu);
    }
    bool clickable() const override { return !Menu2D::Instance || Menu2D::Instance->clickable; }
    void SetMenuState(int state) override {
        if (Menu2D::Instance) Menu2D::Instance->SetMenuState(state);
    }
    void ShowScore() override {
        if (Menu2D::Instance) Menu2D::Instance->ShowScore();
    }
    void ShowQuitScreen() override {
        if (Menu2D::Instance) Menu2D::Instance->ShowScreen(Menu2D::Instance->m_Quit.get());
    }
    void ShowMoreGames() override {
        if (!Menu2D::Instance) return;
        Menu2D::Instance->ShowScreen(Menu2D::Instance->m_MoreGame.get());
        Menu2D::Instance->SetMenuState(MenuType::MoreGameMenu);
    }
};
// Static storage keeps the address in FlowLinks::menu valid whatever happens to a controller; the
// object holds no state of its own.
MenuLink s_link;

void SetActive(const eng::Handle<eng::GameObject>& o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

// A screen on its way out takes no taps: its buttons slide under the finger meanwhile.
void TakeTaps(UiElement& scr, bool on) {
    if (auto* group = scr.gameObject().GetComponent<eng::UICanvasGroup>()) group->interactable = on;
}

}  // namespace

void Menu2D::Awake() {
    Instance = this;
    Globals::menu = this;
    FlowLinks::menu = &s_link;
    // Overlays alone use the event system: ShowScreen switches it on for them and HideScreen off
    // again.
    SetActive(m_EventSystem, false);
}

// With a rate counter of 3 the prompt shows once the launch counter reaches 4. The -1 stored by
// RateThis_Never fails the first test, so the prompt stays away for good.
void Menu2D::Start() {
    // The rate prompt, by the launch and rate counters that Globals counted at creation.
    if (Globals::rateCounter > 0 && Globals::rateCounter < Globals::launchCounter) {
        ShowScreen(m_RateGame.get());
        SetMenuState(MenuType::RateMenu);
    }
}

// A controller that has been replaced by a later Awake leaves the links alone, or it would
// unregister its successor.
void Menu2D::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    if (Globals::menu == this) Globals::menu = nullptr;
    if (FlowLinks::menu == &s_link) FlowLinks::menu = nullptr;
}

// The null test comes first because an unset handle also yields null and would match a null
// screen. The name panel is not listed, so showing or hiding it leaves the event system and
// menuState as they are.
bool Menu2D::IsOverlay(const UiElement* scr) const {
    return scr && (scr == m_Score.get() || scr == m_MoreGame.get() || scr == m_Quit.get() || scr == m_RateGame.get());
}

bool Menu2D::IsBannerScreen(const UiElement* scr) const {
    return scr && (scr == m_Score.get() || scr == m_MoreGame.get());
}

// Leaves menuState to the caller, unlike HideScreen, which resets it for overlays.
void Menu2D::ShowScreen(UiElement* scr) {
    if (IsOverlay(scr)) {
        SetActive(m_EventSystem, true);
        if (IsBannerScreen(scr) && banner && banner->HasBanner()) banner->DestroyBanner();
    }
    if (!scr) return;
    // A hide begun moments ago may still have its fade and DisableDelay running on this screen;
    // they would work against the show.
    scr->StopAllCoroutines();
    scr->gameObject().SetActive(true);
    TakeTaps(*scr, true);
    clickableTimer = Now();
    clickable = false;
    if (scr == m_Score.get()) {
        // The stored gold total as it stands, unverified: the digest was checked at launch.
        Globals::bestScore = eng::Prefs::GetInt("Gold", 0);
        // Offers sending only for a total above the last one sent: 120 against 100 enables the
        // button, while equal totals leave it as SendScore set it.
        if (Globals::lastSendedScore < Globals::bestScore && btnSend) btnSend->interactable = true;
    }
    scr->StartCoroutine(scr->CanvasGroupAlpha(1, kScreenFade), "CanvasGroupAlpha");
    // Direct children only. A child with both components is driven as a UiElement, and its
    // Button2D is not called.
    for (eng::Transform* child : scr->transform().children()) {
        eng::GameObject& c = child->gameObject();
        if (auto* e = c.GetComponent<UiElement>()) e->Show();
        else if (auto* b = c.GetComponent<Button2D>()) b->Show();
    }
}

// For an overlay this also sets menuState to MainMenu, so a caller that wants another state has to
// set it after this call. A null screen does nothing.
void Menu2D::HideScreen(UiElement* scr) {
    if (scr) {
        scr->StopAllCoroutines();
        TakeTaps(*scr, false);
        scr->StartCoroutine(scr->CanvasGroupAlpha(0, kScreenFade), "CanvasGroupAlpha");
        clickableTimer = Now();
        clickable = false;
        for (eng::Transform* child : scr->transform().children()) {
            eng::GameObject& c = child->gameObject();
            if (auto* e = c.GetComponent<UiElement>()) e->Hide();
            else if (auto* b = c.GetComponent<Button2D>()) b->Hide();
        }
        // The wait equals the fade, 0.25 s each, so the screen is not switched off halfway
        // through. It runs on the screen itself, which lets the next ShowScreen cancel it.
        scr->StartCoroutine(scr->DisableDelay(kSwitchOffDelay), "DisableDelay");
    }
    if (IsOverlay(scr)) {
        SetMenuState(MenuType::MainMenu);
        SetActive(m_EventSystem, false);
        // Brings back the banner that ShowScreen destroyed for the same two screens.
        if (IsBannerScreen(scr) && banner) banner->RequestBanner();
    }
}

// Opens on the all-time table. If that table is already shown or on its way, and its last request
// did not fail, no new request goes out.
void Menu2D::ShowScore() {
    ShowScreen(m_Score.get());
    GetScoresDataUI(g::utils::score_wire::kAllTime);
    SetMenuState(MenuType::ScoreMenu);
}

void Menu2D::HideScore() { HideScreen(m_Score.get()); }

void Menu2D::ShowQuitConfirm() {
    ShowScreen(m_Quit.get());
    SetMenuState(MenuType::ExitMenu);
}

void Menu2D::Quit() {
    eng::Log::Write("Quit");
    eng::Application::Quit();
}

void Menu2D::ShowRateMenu() {
    ShowScreen(m_RateGame.get());
    SetMenuState(MenuType::RateMenu);
}

// Moves the threshold, not the launch count: a counter of 3 becomes 7, and Start's test next
// passes at launch 8.
void Menu2D::RateThis_Later() {
    Globals::rateCounter = Counter::Add(Globals::rateCounter, kRateLaterLaunches);
    eng::Prefs::SetInt("RateCounter", Globals::rateCounter);
}

void Menu2D::RateThis_Never() {
    Globals::rateCounter = -1;
    eng::Prefs::SetInt("RateCounter", Globals::rateCounter);
}

// The refusal of further prompts is stored before the link runs, so it holds even when rateGame is
// unset.
void Menu2D::RateThis_Rate() {
    RateThis_Never();
    if (FlowLinks::rateGame) FlowLinks::rateGame();
}

void Menu2D::ShowElements(int state) {
    if (state == 1) HideScreen(m_RateGame.get());
}

void Menu2D::ShowMoreGame() {
    if (FlowLinks::moreGame) FlowLinks::moreGame();
}

void Menu2D::Update() {
    // A screen change at 10.0 s gives clicks back on the first frame after 10.3 s. Another change
    // meanwhile moves clickableTimer and starts the wait again.
    if (Now() > clickableTimer + kClickBlock) clickable = true;
    if (!InState(MenuType::MainMenu) && eng::Input::GetKeyDown("escape")) Back();
}

void Menu2D::Back() {
    // The upload window sits over the leaderboard: back closes it first, as its button does.
    if (upload.WindowOpen() && InState(MenuType::ScoreMenu)) {
        UploadConfirmHide();
        return;
    }
    // The overlay cases need no SetMenuState, because HideScreen returns the state to MainMenu for
    // them.
    switch (static_cast<MenuType>(menuState)) {
        case MenuType::ExitMenu: HideScreen(m_Quit.get()); break;
        case MenuType::MoreGameMenu: HideScreen(m_MoreGame.get()); break;
        case MenuType::ScoreMenu: HideScore(); break;
        // Backing out of the prompt decides nothing: it comes again next launch.
        case MenuType::RateMenu: ShowElements(1); break;
        default:
            // A name entry: back to the leaderboard it was opened from. Once the keys
            // are gone (a name was entered), back closes the leaderboard itself.
            if (nameEntry.KeysUp()) {
                nameEntry.Cancel();
                SetMenuState(MenuType::ScoreMenu);
            } else {
                HideScore();
            }
            break;
    }
}

// Progress comes from the real-time clock, so the length does not depend on frame rate or pausing:
// closing over 0.1 s, the scale is 0.5 after 0.05 s. A time of zero or less goes straight to the
// end.
eng::Routine Menu2D::ScaleUIPanel(eng::Handle<eng::GameObject> panel, bool isShow, float time) {
    if (!panel) co_return;
    const float start = Now();
    const float from = isShow ? 0.0f : 1.0f;
    const float to = 1.0f - from;
    if (isShow) panel->SetActive(true);
    for (;;) {
        // The panel can be destroyed while the routine is suspended, so the handle is tested again
        // after each wait.
        if (!panel) co_return;
        float v = time > 0 ? (Now() - start) / time : 1.0f;
        float s = eng::Lerp(from, to, v);
        panel->transform().SetLocalScale({s, s, 0});
        if (v >= 1) {
            // The final scale is left up for one frame before a closing panel is switched off.
            co_await eng::NextFrame{};
            if (!panel) co_return;
            panel->transform().SetLocalScale({s, s, 0});
            if (!isShow) {
                panel->SetActive(false);
                if (uploadWindow) uploadWindow->gameObject().SetActive(false);
            }
            co_return;
        }
        co_await eng::NextFrame{};
    }
}

bool Menu2D::Call(std::string_view operation) {
    // The scene binds to these strings, so a name changed here has to change there too. The
    // entries are methods without arguments; GetScoresDataUI, which needs a period, is not among
    // them.
    static const NamedOperation<Menu2D> kOperations[] = {
        {"ShowScore", RunMember<&Menu2D::ShowScore>},
        {"HideScore", RunMember<&Menu2D::HideScore>},
        {"ShowQuitConfirm", RunMember<&Menu2D::ShowQuitConfirm>},
        {"Quit", RunMember<&Menu2D::Quit>},
        {"ShowRateMenu", RunMember<&Menu2D::ShowRateMenu>},
        {"RateThis_Later", RunMember<&Menu2D::RateThis_Later>},
        {"RateThis_Never", RunMember<&Menu2D::RateThis_Never>},
        {"RateThis_Rate", RunMember<&Menu2D::RateThis_Rate>},
        {"ShowMoreGame", RunMember<&Menu2D::ShowMoreGame>},
        {"ShareFacebook", RunMember<&Menu2D::ShareFacebook>},
        {"ShareTwitter", RunMember<&Menu2D::ShareTwitter>},
        {"ShareVk", RunMember<&Menu2D::ShareVk>},
        {"PostScoresDataUI", RunMember<&Menu2D::PostScoresDataUI>},
        {"UploadConfirmHide", RunMember<&Menu2D::UploadConfirmHide>},
        {"ShowKeyboard", RunMember<&Menu2D::ShowKeyboard>},
        {"KeyboardEnter", RunMember<&Menu2D::KeyboardEnter>},
    };
    return RunNamed(kOperations, *this, operation);
}

// A new handle to a scene object has to be added here, or in the RemapReferences of the part that
// owns it; otherwise a copied menu keeps pointing at the original's objects.
void Menu2D::RemapReferences(const eng::CloneMap& map) {
    map.Fix(m_Score);
    map.Fix(m_Quit);
    map.Fix(leaderboard);
    map.Fix(keyboard);
    map.Fix(nameConfirmPanel);
    map.Fix(uploadWindow);
    map.Fix(btnSend);
    map.Fix(m_MoreGame);
    map.Fix(m_RateGame);
    map.Fix(m_EventSystem);
    board.RemapReferences(map);
    upload.RemapReferences(map);
    nameEntry.RemapReferences(map);
}

void Menu2D::Dump(nlohmann::json& out) const {
    out["menuState"] = menuState;
    out["clickable"] = clickable;
    out["leaderboardState"] = leaderboardState;
    out["routineNums"] = routineNums;
}
