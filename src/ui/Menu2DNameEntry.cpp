// Menu2D's name entry: opening the keyboard, storing the name, the enter key.
#include "engine/core/GameObject.h"
#include "game/Globals.h"
#include "engine/ui/UILabel.h"
#include "profile/Sys.h"
#include "text/GTXTStorageLoc.h"
#include "util/PlayerName.h"

using g::txt::GTXTStorageLoc;
#include "ui/Keyboard.h"
#include "ui/Menu2D.h"
#include "ui/UiElement.h"

void Menu2D::ShowKeyboard() {
    if (!keyboard) return;
    keyboard->gameObject().SetActive(true);
    keyboard->Show();
    // The panel over the keys shows the name being typed, whichever way the entry opened.
    if (nameConfirmPanel && !nameConfirmPanel->gameObject().activeSelf()) ShowScreen(nameConfirmPanel.get());
    ShowNameReason("");
}

void Menu2D::ShowNameReason(const std::string& textId) {
    if (!nameReason) return;
    nameReason->gameObject().SetActive(!textId.empty());
    if (!textId.empty()) nameReason->SetText(GTXTStorageLoc::Instance().Get(textId));
}

void Menu2D::SaveName() { Sys::SaveName(); }

void Menu2D::KeyboardEnter() {
    if (!keyboard) return;
    // A name the server would refuse (one that shows nothing, or hides something) is never
    // taken: the stored one comes back, the keys stay, and the reason shows.
    std::string why;
    if (!g::utils::CheckPlayerName(Keyboard::keyboardString, why)) {
        const bool blank = g::utils::IsBlankPlayerName(Keyboard::keyboardString);
        Keyboard::keyboardString = Globals::playerName;
        ShowNameReason(blank ? "name_short" : "name_invalid");
        return;
    }
    if (menuState == static_cast<int>(MenuType::NameEntryMenu)) {
        Globals::playerName = Keyboard::keyboardString;
        SaveName();
        if (keyboard->isVisible) keyboard->Hide();
        HideScreen(nameConfirmPanel.get());
        menuState = static_cast<int>(MenuType::ScoreMenu);
        if (Globals::ch) ShowPostError();
        else StartCoroutine(PostScoresData(), "PostScoresData");
    } else if (menuState == static_cast<int>(MenuType::KeyboardMenu)) {
        Globals::playerName = Keyboard::keyboardString;
        SaveName();
        if (keyboard->isVisible) keyboard->Hide();
        if (nameConfirmPanel && nameConfirmPanel->gameObject().activeSelf()) HideScreen(nameConfirmPanel.get());
    }
}

void Menu2D::CancelNameEntry() {
    if (nameConfirmPanel && nameConfirmPanel->gameObject().activeSelf()) HideScreen(nameConfirmPanel.get());
    if (keyboard) keyboard->Hide();
}
