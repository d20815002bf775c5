// The player's name entry: the on-screen keyboard, the name panel over it, the enter key
// and the reason a name was refused. Part of the menu controller, which holds the
// keyboard, the panel and the menu state the entry moves.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace eng {
class UILabel;
}
class Menu2D;

class NameEntry {
public:
    explicit NameEntry(Menu2D& menu);

    // Scene value: the line in the name panel with the reason a name was refused; it
    // shows until the next key.
    eng::Handle<eng::UILabel> nameReason;

    // Opens the keys and the panel that shows the name being typed.
    void ShowKeyboard();
    void SaveName();
    // The enter key: a name the server would take is stored, and a first upload goes on.
    void KeyboardEnter();
    // `textId` names the reason's text; an empty one hides the line.
    void ShowNameReason(const std::string& textId);
    // True while the keys are on screen: sliding in, up, or sliding out.
    bool KeysUp() const;
    // Leaves the entry: the keys slide out and the panel goes.
    void Cancel();

    void RemapReferences(const eng::CloneMap& map);

private:
    eng::Handle<Menu2D> menu_;
};
