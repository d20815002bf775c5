// LangTextMesh: sets its text object from the store at start.
#include "text/LangTextMesh.h"

#include <nlohmann/json.hpp>

#include "engine/render/TextMesh.h"
#include "text/GTXTStorageLoc.h"

void LangTextMesh::Start() {
    if (eng::TextMesh* mesh = textMesh.get()) mesh->SetText(g::txt::GTXTStorageLoc::Instance().Get(locID, {}));
}

void LangTextMesh::Dump(nlohmann::json& out) const { out["locID"] = locID; }
