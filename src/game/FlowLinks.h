// Where the flow controller reaches the parts of the game that register later: the menu
// overlays, the interstitial-ad front end and the store links. Each stays empty until its
// part registers itself, and the flow controller then simply does nothing for it.
#pragma once

#include <functional>

#include "game/MenuType.h"

// What the flow controller needs of the menu controller (`Menu2D.Instance`).
class MenuOverlay {
public:
    virtual ~MenuOverlay() = default;
    // A MenuType: MainMenu while no overlay has the input.
    virtual int menuState() const = 0;
    // False for a moment after every screen change.
    virtual bool clickable() const = 0;
    virtual void SetMenuState(int state) = 0;
    // Shows the leaderboard screen (`ShowScore`).
    virtual void ShowScore() = 0;
    // Shows the quit confirmation screen (`ShowScreen(m_Quit)`), without touching the state.
    virtual void ShowQuitScreen() = 0;
    // Shows the more-games screen and gives it the input.
    virtual void ShowMoreGames() {}
};

// What the flow controller needs of the interstitial-ad front end (`Promo`).
class AdFront {
public:
    virtual ~AdFront() = default;
    virtual void ShowInterstitial() = 0;
    virtual void SignOut() = 0;
    // A full-screen ad is up: the game below takes no input at all.
    virtual bool CoversScreen() const { return false; }
    // An ad lies under the pointer (a full-screen ad lies under every point): the tap
    // is the ad's, not the world's.
    virtual bool CoversPointer() const { return false; }
};

// The registry. Parts register in their creation handler and unregister when destroyed.
struct FlowLinks {
    static MenuOverlay* menu;
    static AdFront* promo;
    // `Sys.MoreGame` and `Sys.RateGame`: open the store pages.
    static std::function<void()> moreGame;
    static std::function<void()> rateGame;

    // Empties every link; for tests that relaunch in-process.
    static void Reset();
};
