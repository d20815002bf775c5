// The game flow's mode: which taps the flow controller takes, and who has the input.
#pragma once

#include <string_view>

enum class FlowMode {
    Menu,              // the main screen, or an in-game dialog (final, death) is open
    SetDialog,         // the create-maze or settings dialog is open: only "GameControl" taps
    LeavingSetDialog,  // that dialog was answered and slides away; taps count as in the menu
    Play,              // a level in play or being built: the player controller has the input
    Paused,            // a level in play stands still under the question dialog, which has the taps
};

// The two flags the flow has always been described by, `menu` and `setDialog`, read from
// the mode for the dump and the scene; the flow itself decides by the mode.
constexpr bool IsMenu(FlowMode m) {
    return m == FlowMode::Menu || m == FlowMode::LeavingSetDialog || m == FlowMode::Paused;
}
constexpr bool IsSetDialog(FlowMode m) { return m == FlowMode::SetDialog || m == FlowMode::LeavingSetDialog; }

constexpr std::string_view FlowModeName(FlowMode m) {
    switch (m) {
        case FlowMode::Menu: return "Menu";
        case FlowMode::SetDialog: return "SetDialog";
        case FlowMode::LeavingSetDialog: return "LeavingSetDialog";
        case FlowMode::Play: return "Play";
        case FlowMode::Paused: return "Paused";
    }
    return "?";
}
