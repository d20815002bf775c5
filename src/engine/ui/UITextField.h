// A text field that shows a text through a label (the name entry's edit buffer).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {

class UILabel;

class UITextField : public Component {
    TW_COMPONENT(UITextField)
public:
    // The label that shows the text; when unset, the first label at or below this object.
    Handle<UILabel> textComponent;

    const std::string& text() const { return text_; }
    // Sets the text and shows it at once.
    void SetText(std::string value);

    void RemapReferences(const CloneMap& map) override;
    void Dump(nlohmann::json& out) const override;

private:
    UILabel* Label();
    std::string text_;
};

}  // namespace eng
