// The game's own keyboard for the player's name: slides up from the bottom, types into a
// shared buffer; while it is up the desktop keyboard types through the same operations.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {
class UIImage;
class UILabel;
class UITextField;
}

class Keyboard : public eng::Behaviour {
    TW_COMPONENT(Keyboard)
public:
    // The key container that slides; its children are the keys.
    eng::Handle<eng::GameObject> keyboard;
    eng::Handle<eng::UITextField> inputField;
    bool isShiftPressed = false;
    bool isVisible = false;
    eng::Handle<eng::GameObject> blocker;
    bool shiftFlag = false;
    static std::string keyboardString;
    // The buffer holds the default name as a dim placeholder: the first key replaces it.
    static bool showsPlaceholder;
    // From Show to Hide the entry takes the keys, slide or not.
    bool entryOpen = false;

    static constexpr std::size_t kMaxNameUnits = 15;  // UTF-16 units
    static constexpr float kRepeatDelay = 0.5f;
    static constexpr float kRepeatEvery = 0.06f;
    static constexpr float kSlideFactor = 4.0f;  // 0.25 s a slide
    static constexpr eng::Color kKeyNormal{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1};
    static constexpr eng::Color kKeyPressed{45 / 255.0f, 45 / 255.0f, 45 / 255.0f, 1};

    void Awake() override;
    void Update() override;

    void PrintSymbol(const std::string& s);
    // Appends text as the system typed it (any script); control characters are dropped.
    void TypeText(const std::string& utf8);
    void ShiftPress();
    void BackspacePressUI(bool state);
    void Show();
    void Hide();
    eng::Routine ShowYield();
    eng::Routine HideYield();
    void SetKeybordString(const eng::UILabel& label);
    static void CharColorNormal(eng::UILabel& label);
    static void CharColorPressed(eng::UILabel& label);
    static void ImageColorNormal(eng::UIImage& image);
    static void ImageColorPressed(eng::UIImage& image);
    void UpdateButtonSymbols();

    bool Call(std::string_view operation) override;
    void RemapReferences(const eng::CloneMap& map) override;
    void Dump(nlohmann::json& out) const override;

private:
    eng::Routine BackspaceRepeat();
    eng::Routine Slide(bool in);
    void DeleteLast();
    // A key after a refused name: the reason goes.
    static void ClearReason();
    void ShowBuffer();
    // The desktop keyboard, while the on-screen one is up.
    void TypeFromKeys();
    bool shiftFromKeys_ = false;
};
