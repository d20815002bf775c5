// NameEntry: opening the keyboard, storing the name, the enter key, backing out.
#include "ui/NameEntry.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "game/Globals.h"
#include "profile/Sys.h"
#include "text/GTXTStorageLoc.h"
#include "ui/Keyboard.h"
#include "ui/Menu2D.h"
#include "ui/UiElement.h"
#include "util/PlayerName.h"

using g::txt::GTXTStorageLoc;

NameEntry::NameEntry(Menu2D& menu) : menu_(&menu) {}

void NameEntry::ShowKeyboard() {
    Menu2D& menu = *menu_;
    if (!menu.keyboard) return;
    menu.keyboard->gameObject().SetActive(true);
    menu.keyboard->Show();
    // The panel over the keys shows the name being typed, whichever way the entry opened.
    UiElement* panel = menu.nameConfirmPanel.get();
    if (panel && !panel->gameObject().activeSelf()) menu.ShowScreen(panel);
    ShowNameReason("");
}

void NameEntry::ShowNameReason(const std::string& textId) {
    if (!nameReason) return;
    nameReason->gameObject().SetActive(!textId.empty());
    if (!textId.empty()) nameReason->SetText(GTXTStorageLoc::Instance().Get(textId));
}

void NameEntry::SaveName() { Sys::SaveName(); }

void NameEntry::KeyboardEnter() {
    Menu2D& menu = *menu_;
    if (!menu.keyboard) return;
    // A name the server would refuse (one that shows nothing, or hides something) is never
    // taken: the stored one comes back, the keys stay, and the reason shows.
    std::string why;
    if (!g::utils::CheckPlayerName(Keyboard::keyboardString, why)) {
        const bool blank = g::utils::IsBlankPlayerName(Keyboard::keyboardString);
        Keyboard::keyboardString = Globals::playerName;
        ShowNameReason(blank ? "name_short" : "name_invalid");
        return;
    }
    UiElement* panel = menu.nameConfirmPanel.get();
    if (menu.InState(MenuType::NameEntryMenu)) {
        Globals::playerName = Keyboard::keyboardString;
        SaveName();
        if (menu.keyboard->isVisible) menu.keyboard->Hide();
        menu.HideScreen(panel);
        menu.SetMenuState(MenuType::ScoreMenu);
        if (Globals::ch) menu.ShowPostError();
        else menu.StartCoroutine(menu.PostScoresData(), "PostScoresData");
    } else if (menu.InState(MenuType::KeyboardMenu)) {
        Globals::playerName = Keyboard::keyboardString;
        SaveName();
        if (menu.keyboard->isVisible) menu.keyboard->Hide();
        if (panel && panel->gameObject().activeSelf()) menu.HideScreen(panel);
    }
}

bool NameEntry::KeysUp() const {
    const Keyboard* keys = menu_->keyboard.get();
    return keys && keys->keyboard && keys->keyboard->activeSelf();
}

void NameEntry::Cancel() {
    Menu2D& menu = *menu_;
    UiElement* panel = menu.nameConfirmPanel.get();
    if (panel && panel->gameObject().activeSelf()) menu.HideScreen(panel);
    if (menu.keyboard) menu.keyboard->Hide();
}

void NameEntry::RemapReferences(const eng::CloneMap& map) {
    map.Fix(menu_);
    map.Fix(nameReason);
}
