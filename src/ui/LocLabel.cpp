// LocLabel: the label's text from the localised store.
#include "ui/LocLabel.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "text/GTXTStorageLoc.h"

void LocLabel::Start() {
    if (auto* label = gameObject().GetComponent<eng::UILabel>())
        label->SetText(g::txt::GTXTStorageLoc::Instance().Get(locID, {}));
}

void LocLabel::Dump(nlohmann::json& out) const { out["locID"] = locID; }
