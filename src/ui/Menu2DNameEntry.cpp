// Menu2D's name entry: opening the keyboard, storing the name, the enter key.
#include "engine/core/GameObject.h"
#include "game/Globals.h"
#include "profile/Sys.h"
#include "ui/Keyboard.h"
#include "ui/Menu2D.h"
#include "ui/UiElement.h"

void Menu2D::ShowKeyboard() {
    if (!keyboard) return;
    keyboard->gameObject().SetActive(true);
    keyboard->Show();
}

void Menu2D::SaveName() { Sys::SaveName(); }

void Menu2D::KeyboardEnter() {
    if (!keyboard) return;
    if (Keyboard::keyboardString.empty()) {
        // An empty name is never taken: the stored one comes back and the keys stay.
        Keyboard::keyboardString = Globals::playerName;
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
    }
}

void Menu2D::CancelNameEntry() {
    if (nameConfirmPanel && nameConfirmPanel->gameObject().activeSelf()) HideScreen(nameConfirmPanel.get());
    if (keyboard) keyboard->Hide();
}
