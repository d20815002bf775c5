// Lang: the label's text from the store, and the five message texts on first use.
#include "text/Lang.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/TextHolder.h"
#include "engine/ui/UILabel.h"
#include "text/GTXTStorageLoc.h"

using g::txt::GTXTStorageLoc;

// Sets a label's text by locID when the object starts, and on the first start in the process
// copies five shared messages from the store. The table should be complete by then, since an empty
// store answers with the ids and they would be kept.
std::string Lang::strLoading;
std::string Lang::strConnectionFiled;
std::string Lang::strUploading;
std::string Lang::strUploadFiled;
std::string Lang::strUploadComplete;
bool Lang::messagesFilled = false;

void Lang::Start() {
    auto& store = GTXTStorageLoc::Instance();
    // Get has already cleaned a found text; the extra CleanStr affects only an id returned for a
    // missing row.
    if (auto* label = gameObject().GetComponent<eng::UILabel>())
        label->SetText(GTXTStorageLoc::CleanStr(store.Get(locID, {})));
    if (!messagesFilled) {
        strLoading = store.Get("loading", {});
        strConnectionFiled = store.Get("con_failed", {});
        strUploading = store.Get("upl_ing", {});
        strUploadFiled = store.Get("upl_fail", {});
        strUploadComplete = store.Get("upl_comp", {});
        messagesFilled = true;
    }
}

void Lang::Dump(nlohmann::json& out) const { out["locID"] = locID; }
