// Showing a text field's text.
#include "engine/ui/UITextField.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"

namespace eng {

// Keeps the text in text_ and pushes each new value to a label, which Label() looks up when first
// needed and caches in textComponent, so later calls skip the search.
UILabel* UITextField::Label() {
    if (!textComponent) textComponent = gameObject().GetComponentInChildren<UILabel>(true);
    return textComponent.get();
}

void UITextField::SetText(std::string value) {
    text_ = std::move(value);
    if (UILabel* l = Label()) l->SetText(text_);
}

void UITextField::RemapReferences(const CloneMap& map) { map.Fix(textComponent); }

void UITextField::Dump(nlohmann::json& out) const { out["text"] = text_; }

}  // namespace eng
