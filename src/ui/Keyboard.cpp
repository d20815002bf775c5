// The on-screen keyboard: typing, shift, backspace repeat and the slides.
#include "ui/Keyboard.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/NamedOperations.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UITextField.h"
#include "game/Globals.h"
#include "ui/Menu2D.h"
#include "text/TextUnits.h"

// Edits one shared name buffer from two sources, the on-screen keys and the desktop keyboard. Both
// end in TypeText or DeleteLast, which change the buffer and copy it to the input field through
// ShowBuffer. Show opens the entry and Hide closes it, each starting a slide coroutine; Update
// reads the desktop keys only while the entry is open. The buffer and its placeholder flag are
// static, so every instance shares them.
std::string Keyboard::keyboardString;
bool Keyboard::showsPlaceholder = false;

namespace {

// Changes ASCII letters only. Bytes from 0x80 up belong to multi-byte UTF-8 characters and pass
// untouched, since casing them singly would break the sequence.
std::string Cased(std::string s, bool upper) {
    for (char& c : s) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x80) c = static_cast<char>(upper ? std::toupper(b) : std::tolower(b));
    }
    return s;
}

eng::Color WithAlphaOf(eng::Color c, const eng::Color& keep) { return {c.r, c.g, c.b, keep.a}; }

}  // namespace

void Keyboard::Awake() {
    // Set to the opposite of the real state so that UpdateButtonSymbols does not return early and
    // the key captions get their first casing.
    shiftFlag = !isShiftPressed;
    UpdateButtonSymbols();
}

void Keyboard::PrintSymbol(const std::string& s) {
    std::string t = Cased(s, false);
    if (isShiftPressed) t = Cased(t, true);
    // Compared in lower case because an active shift has already turned the key's name into
    // "BACKSPACE".
    if (Cased(t, false) == "backspace") DeleteLast();
    else TypeText(t);
}

void Keyboard::TypeText(const std::string& utf8) {
    // Filtered before the empty test: input made only of control characters leaves the placeholder
    // and the shown reason as they were.
    const std::string t = TextUnits::WithoutControls(utf8);
    if (t.empty()) return;
    ClearReason();
    if (showsPlaceholder) keyboardString.clear();
    showsPlaceholder = false;
    keyboardString += t;
    // Cut after appending, on a whole character: 14 units plus a two-unit character make 16, so
    // that character is dropped and 14 remain.
    if (TextUnits::Count(keyboardString) > kMaxNameUnits) keyboardString = TextUnits::Cut(keyboardString, kMaxNameUnits);
    ShowBuffer();
}

void Keyboard::ShowBuffer() {
    if (inputField) inputField->SetText(keyboardString);
}

void Keyboard::ClearReason() {
    if (Menu2D::Instance) Menu2D::Instance->nameEntry.ShowNameReason("");
}

void Keyboard::DeleteLast() {
    ClearReason();
    // A backspace on the placeholder removes the whole default name, not one letter; DropLast then
    // leaves the empty buffer empty.
    if (showsPlaceholder) keyboardString.clear();
    showsPlaceholder = false;
    keyboardString = TextUnits::DropLast(keyboardString);
    ShowBuffer();
}

void Keyboard::ShiftPress() {
    isShiftPressed = !isShiftPressed;
    UpdateButtonSymbols();
}

void Keyboard::UpdateButtonSymbols() {
    // shiftFlag is the shift state last applied to the keys, so the walk over them runs only when
    // the state has changed.
    if (shiftFlag == isShiftPressed) return;
    shiftFlag = isShiftPressed;
    if (!keyboard) return;
    for (eng::Transform* key : keyboard->transform().children()) {
        const bool isShift = Cased(key->gameObject().name, false) == "shift";
        for (eng::Transform* child : key->children()) {
            eng::GameObject& c = child->gameObject();
            if (c.name == "Text") {
                if (auto* l = c.GetComponent<eng::UILabel>()) l->SetText(Cased(l->text(), isShiftPressed));
            }
            if (isShift && c.name == "Picture") {
                if (auto* img = c.GetComponent<eng::UIImage>())
                    isShiftPressed ? ImageColorPressed(*img) : ImageColorNormal(*img);
            }
        }
    }
}

void Keyboard::BackspacePressUI(bool state) {
    if (state) {
        // The first character goes at once; the coroutine adds further deletions only if the key
        // stays down.
        DeleteLast();
        StartCoroutine(BackspaceRepeat(), "BackspaceRepeat");
    } else {
        StopAllCoroutines();
    }
}

eng::Routine Keyboard::BackspaceRepeat() {
    // The first repeat comes after 0.5 s, later ones at least 0.06 s apart. Each deadline counts
    // from the current time, so a long frame costs one character, not a burst.
    double deadline = eng::Time::timeAsDouble() + kRepeatDelay;
    for (;;) {
        co_await eng::NextFrame{};
        if (eng::Time::timeAsDouble() > deadline) {
            DeleteLast();
            deadline = eng::Time::timeAsDouble() + kRepeatEvery;
        }
    }
}

void Keyboard::Show() {
    entryOpen = true;
    eng::Input::SetTextEntry(true);
    // No name chosen yet: the default shows dim until the first key.
    showsPlaceholder = !Globals::nameChanged && keyboardString == Globals::playerName;
    StartCoroutine(ShowYield(), "ShowYield");
}

// The buffer is reset from Globals::playerName, so a newly entered name has to be stored there
// before this runs or it is lost.
void Keyboard::Hide() {
    entryOpen = false;
    showsPlaceholder = false;
    eng::Input::SetTextEntry(false);
    // A held backspace must not go on eating the name once the keys leave.
    StopCoroutine("BackspaceRepeat");
    // Whatever was typed and not entered goes; the stored name comes back.
    keyboardString = Globals::playerName;
    ShowBuffer();
    StartCoroutine(HideYield(), "HideYield");
}

eng::Routine Keyboard::ShowYield() { return Slide(true); }
eng::Routine Keyboard::HideYield() { return Slide(false); }

// Moves the keys between minus and plus half their height: 400 units high, they go from -200 to
// 200 on the way in and back on the way out. Without a rectangle nothing moves, but the timing and
// the switching on and off still happen.
eng::Routine Keyboard::Slide(bool in) {
    if (!keyboard) co_return;
    // Sliding in, the keys must be active before they move; sliding out, they stop counting as
    // visible at once but are switched off only at the end.
    if (in) keyboard->SetActive(true);
    else isVisible = false;
    if (blocker) blocker->SetActive(true);
    auto* rect = keyboard->GetComponent<eng::UIRect>();
    const float h = rect ? rect->rectSize().y / 2 : 0;
    const float from = in ? -h : h, to = -from;
    const double start = eng::Time::realtimeAsDouble();
    for (;;) {
        // Progress runs from 0 to 1: 0.1 s after the start t is 0.4, which puts a 400-unit
        // keyboard sliding in at -40. The clamp keeps a late frame from overshooting.
        float t = static_cast<float>((eng::Time::realtimeAsDouble() - start) * kSlideFactor);
        if (rect) rect->anchoredPosition.y = eng::Lerp(from, to, std::clamp(t, 0.0f, 1.0f));
        if (t >= 1) break;
        co_await eng::NextFrame{};
        // The key container may be gone after any wait, so the handle is tested again before each
        // further use.
        if (!keyboard) co_return;
    }
    co_await eng::NextFrame{};
    if (!keyboard) co_return;
    if (rect) rect->anchoredPosition.y = to;
    // Off at either end: the blocker only guards the keys while they move.
    if (blocker) blocker->SetActive(false);
    if (in) isVisible = true;
    else keyboard->SetActive(false);
}

void Keyboard::SetKeybordString(const eng::UILabel& label) {
    keyboardString = label.text();
    ShowBuffer();
}

void Keyboard::CharColorNormal(eng::UILabel& label) { label.color = WithAlphaOf(kKeyNormal, kKeyNormal); }
void Keyboard::CharColorPressed(eng::UILabel& label) { label.color = WithAlphaOf(kKeyPressed, kKeyPressed); }
void Keyboard::ImageColorNormal(eng::UIImage& image) { image.color = kKeyNormal; }
void Keyboard::ImageColorPressed(eng::UIImage& image) { image.color = kKeyPressed; }

void Keyboard::Update() {
    // With the entry closed, a released backspace ends just the repeat by name, so a running hide
    // slide carries on.
    if (entryOpen) TypeFromKeys();
    else if (eng::Input::GetKeyUp("backspace")) StopCoroutine("BackspaceRepeat");
}

void Keyboard::TypeFromKeys() {
    using eng::Input;
    const bool shiftHeld = Input::GetKey("left shift") || Input::GetKey("right shift");
    // Acts on the change, not on each frame shift is held. If the on-screen shift is already on,
    // pressing the desktop one leaves it on, and releasing it turns it off.
    if (shiftHeld && !shiftFromKeys_) {
        shiftFromKeys_ = true;
        if (!isShiftPressed) ShiftPress();
    } else if (!shiftHeld && shiftFromKeys_) {
        shiftFromKeys_ = false;
        if (isShiftPressed) ShiftPress();
    }
    // Letters, digits and space arrive as text, in whatever script the system types.
    if (!Input::inputString().empty()) TypeText(Input::inputString());
    if (Input::GetKeyDown("backspace")) BackspacePressUI(true);
    if (Input::GetKeyUp("backspace")) BackspacePressUI(false);
    // Handled last, so text that arrived in the same frame is already in the buffer when the name
    // is entered.
    if ((Input::GetKeyDown("return") || Input::GetKeyDown("enter")) && Menu2D::Instance)
        Menu2D::Instance->KeyboardEnter();
}

bool Keyboard::Call(std::string_view operation) {
    // Operations are found by these strings, so renaming a method must leave its string as callers
    // spell it.
    static const NamedOperation<Keyboard> kOperations[] = {
        {"ShiftPress", RunMember<&Keyboard::ShiftPress>},
        {"Show", RunMember<&Keyboard::Show>},
        {"Hide", RunMember<&Keyboard::Hide>},
    };
    return RunNamed(kOperations, *this, operation);
}

void Keyboard::RemapReferences(const eng::CloneMap& map) {
    map.Fix(keyboard);
    map.Fix(inputField);
    map.Fix(blocker);
}

void Keyboard::Dump(nlohmann::json& out) const {
    out["isShiftPressed"] = isShiftPressed;
    out["isVisible"] = isVisible;
    out["keyboardString"] = keyboardString;
    out["showsPlaceholder"] = showsPlaceholder;
    out["entryOpen"] = entryOpen;
}
