// The name label: shows the buffer as it is typed, drops whole characters past the width.
#include "ui/NameLabelUpdater.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/UIContentSizeFitter.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "game/Globals.h"
#include "ui/Keyboard.h"
#include "text/TextUnits.h"

// Keeps the name label in step with Keyboard::keyboardString, the buffer the keyboard code shares.
// Start fills handles the scene left empty and loads the stored name into the buffer; each Update
// then copies a changed buffer to the label, trims it when too wide and refits the label. Trimming
// changes the buffer itself, so the shortened name is also what NameEntry::KeyboardEnter checks
// and stores.
void NameLabelUpdater::Start() {
    if (!txt) txt = gameObject().GetComponent<eng::UILabel>();
    if (!fitter) fitter = gameObject().GetComponent<eng::UIContentSizeFitter>();
    if (!rT) rT = gameObject().GetComponent<eng::UIRect>();
    Keyboard::keyboardString = Globals::playerName;
    ShowName(Keyboard::keyboardString);
}

void NameLabelUpdater::ShowName(const std::string& name) {
    if (txt) txt->SetText(name);
    labelName = name;
}

void NameLabelUpdater::Update() {
    if (Keyboard::keyboardString != labelName) ShowName(Keyboard::keyboardString);
    // The default name before one is chosen shows dim: the first key replaces it.
    if (txt) txt->color.a = Keyboard::showsPlaceholder ? kPlaceholderAlpha : 1.0f;
    // At most one character goes per update, so a name three characters too wide needs at least
    // three updates. A width of exactly 330 is kept.
    if (updateKeyboard && rT && rT->rectSize().x > kMaxWidth) {
        Keyboard::keyboardString = TextUnits::DropLast(Keyboard::keyboardString);
        ShowName(Keyboard::keyboardString);
    }
    // Runs after the trim, so the fit mode follows the name as it now stands.
    if (fitter) {
        fitter->horizontalFit = labelName.empty() ? eng::UIContentSizeFitter::FitMode::MinSize
                                                  : eng::UIContentSizeFitter::FitMode::PreferredSize;
        fitter->Apply();
    }
}

void NameLabelUpdater::RestoreName() {
    Keyboard::keyboardString = Globals::playerName;
    ShowName(Keyboard::keyboardString);
}

bool NameLabelUpdater::Call(std::string_view op) {
    if (op != "RestoreName") return false;
    RestoreName();
    return true;
}

void NameLabelUpdater::RemapReferences(const eng::CloneMap& map) {
    map.Fix(fitter);
    map.Fix(rT);
    map.Fix(txt);
}

void NameLabelUpdater::Dump(nlohmann::json& out) const {
    out["labelName"] = labelName;
    out["updateKeyboard"] = updateKeyboard;
}
