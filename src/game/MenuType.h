// The menu overlays' states, named; the flow controller reads them through MenuOverlay.
#pragma once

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
