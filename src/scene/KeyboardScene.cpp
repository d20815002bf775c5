// The keyboard's keys: digits, three letter rows with shift, backspace and enter, space.
#include "scene/KeyboardScene.h"

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "scene/FlowArt.h"
#include "scene/FlowWidgets.h"
#include "ui/Keyboard.h"
#include "ui/Menu2D.h"

namespace scene {
namespace {

using eng::GameObject;
using eng::Vec2;

// Canvas units from one key to the next, across and down: low rows, so the name label
// stays above the keys.
constexpr float kKeyPitch = 104;
constexpr float kRowPitch = 74;
constexpr Vec2 kKeyGap{10, 10};
constexpr float kRows = 5;
constexpr float kMargin = 10;
constexpr Vec2 kBoardSize{kKeyPitch * 10 + 2 * kMargin, kRowPitch * kRows + 2 * kMargin};
constexpr float kKeyTextSize = 32;
constexpr eng::Color kBoardColour{0.12f, 0.1f, 0.09f, 0.96f};
constexpr eng::Color kKeyColour{0.93f, 0.9f, 0.84f, 1};

GameObject* Rect(GameObject& parent, const std::string& name, Vec2 size, Vec2 pos, Vec2 anchor = {0.5f, 0.5f}) {
    GameObject* o = parent.scene().CreateObject(name, &parent.transform());
    o->AddComponent<eng::UIRect>()->Anchor(anchor, size, pos);
    return o;
}

// A key `width` keys wide whose left edge is `column` keys right of the board's left
// edge, on row `row` (0 at the top). Its label is the child "Text"; the shift key has a
// "Picture" under it.
GameObject* Key(GameObject& board, const std::string& name, const std::string& caption, float column, int row,
                float width, bool withPicture = false) {
    const Vec2 size{kKeyPitch * width - kKeyGap.x, kRowPitch - kKeyGap.y};
    const Vec2 pos{kKeyPitch * (column + width / 2) - kBoardSize.x / 2 + kMargin,
                   kBoardSize.y / 2 - kMargin - kRowPitch * (static_cast<float>(row) + 0.5f)};
    GameObject* key = Rect(board, name, size, pos);
    key->AddComponent<eng::UIImage>()->color = kKeyColour;
    key->AddComponent<eng::UIButton>();
    if (withPicture)
        Rect(*key, "Picture", size - Vec2{10, 10}, {})->AddComponent<eng::UIImage>()->color = Keyboard::kKeyNormal;
    GameObject* text = Rect(*key, "Text", size, {});
    auto* label = text->AddComponent<eng::UILabel>();
    label->fontSize = kKeyTextSize;
    label->color = Keyboard::kKeyPressed;
    label->SetText(caption);
    Keyboard::CharColorNormal(*label);
    return key;
}

eng::UILabel* LabelOf(GameObject* key) { return key->GetComponentInChildren<eng::UILabel>(true); }

// Pressed look while a pointer is down on the key.
void Darkens(GameObject* key) {
    auto* button = key->GetComponent<eng::UIButton>();
    eng::Handle<eng::UILabel> label = LabelOf(key);
    button->onPointerDown.AddListener([label] {
        if (label) Keyboard::CharColorPressed(*label);
    });
    button->onPointerUp.AddListener([label] {
        if (label) Keyboard::CharColorNormal(*label);
    });
}

}  // namespace

Keyboard* BuildKeyboard(GameObject& root, Menu2D& menu) {
    eng::Scene& scene = root.scene();
    GameObject* holder = scene.CreateObject("KeyboardHolder", &root.transform());
    holder->AddComponent<eng::UIRect>()->Stretch();
    // Catches taps while the keys move, so none lands on a key in flight.
    GameObject* blocker = scene.CreateObject("KeyboardBlocker", &holder->transform());
    blocker->AddComponent<eng::UIRect>()->Stretch();
    blocker->AddComponent<eng::UIImage>()->color = eng::Color{0, 0, 0, 0};
    blocker->AddComponent<eng::UIButton>();
    blocker->SetActive(false);

    GameObject* board = holder->scene().CreateObject("Keyboard", &holder->transform());
    // Pivot in the middle: the slide runs the centre from half a height below the bottom
    // edge to half a height above it.
    board->AddComponent<eng::UIRect>()->Anchor({0.5f, 0.0f}, kBoardSize, {0, -kBoardSize.y / 2}, Vec2{0.5f, 0.5f});
    board->AddComponent<eng::UIImage>()->color = kBoardColour;
    auto* kb = holder->AddComponent<Keyboard>();
    kb->keyboard = board;
    kb->blocker = blocker;
    eng::Handle<Keyboard> k = kb;
    eng::Handle<Menu2D> m = &menu;

    auto typing = [&](const std::string& symbol, const std::string& name, const std::string& caption, float column,
                      int row, float width) {
        GameObject* key = Key(*board, name, caption, column, row, width);
        Darkens(key);
        key->GetComponent<eng::UIButton>()->onClick.AddListener([k, symbol] {
            if (k) k->PrintSymbol(symbol);
        });
    };
    const std::string rows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const float indent[] = {0, 0, 0, 1.5f};
    for (int r = 0; r < 4; ++r)
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            std::string s(1, rows[r][i]);
            typing(s, s, s, indent[r] + static_cast<float>(i), r, 1);
        }
    typing(" ", "space", "", 2, 4, 6);

    GameObject* back = Key(*board, "backspace", "\xE2\x8C\xAB", 9, 2, 1);  // ⌫
    Darkens(back);
    auto* backButton = back->GetComponent<eng::UIButton>();
    backButton->onPointerDown.AddListener([k] {
        if (k) k->BackspacePressUI(true);
    });
    backButton->onPointerUp.AddListener([k] {
        if (k) k->BackspacePressUI(false);
    });

    GameObject* shift = Key(*board, "shift", "\xE2\x87\xA7", 0, 3, 1.5f, true);  // ⇧
    // The caption stays light on the picture, whose grey shows the shift state.
    LabelOf(shift)->color = kTextLight;
    shift->GetComponent<eng::UIButton>()->onClick.AddListener([k] {
        if (k) k->ShiftPress();
    });

    GameObject* enter = Key(*board, "enter", "\xE2\x8F\x8E", 8.5f, 3, 1.5f);  // ⏎
    enter->GetComponent<eng::UIImage>()->color = kTextTitle;
    Darkens(enter);
    enter->GetComponent<eng::UIButton>()->onClick.AddListener([m] {
        if (m) m->KeyboardEnter();
    });

    board->SetActive(false);
    holder->SetActive(false);
    menu.keyboard = kb;
    return kb;
}

}  // namespace scene
