// TitleLoc: only the simplified-Chinese code takes the Chinese picture.
#include "text/TitleLoc.h"

#include "engine/core/GameObject.h"
#include "text/GTXTStorageLoc.h"

void TitleLoc::Start() {
    // The other picture keeps whatever the scene gave it.
    bool chinese = g::txt::GTXTStorageLoc::GetLanguage() == g::txt::GTXTStorageLoc::ELanguage::zh;
    if (eng::GameObject* shown = chinese ? titleCn.get() : titleEn.get()) shown->SetActive(true);
}
