// Shared by the promotion tests: a headless engine with the English text table, and the
// addresses the URL opener recorded.
#pragma once

#include <string>
#include <vector>

#include "engine/core/NullUrlOpener.h"
#include "game/FlowLinks.h"
#include "game/Globals.h"
#include "promo/MoreGameChecker.h"
#include "promo/MoreGameIcon.h"
#include "promo/MoreGameLoader.h"
#include "promo/RateGameIcon.h"
#include "support/TestEngine.h"
#include "text/GTXTStorageLoc.h"
#include "text/TXTFactory.h"

namespace promo_test {

using g::txt::GTXTStorageLoc;

// Gives each promotion test the same start: the base engine comes up first, then the recorded
// addresses are emptied, the English text table is loaded, and the globals, flow links, icon
// flags, game list and checker are reset. These are statics that outlive a test, so TearDown
// resets the ones a test is likely to leave changed before the base class takes the engine down.
// Opened() reads what the installed opener recorded.
class PromoTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Fatal, since the next line dereferences the opener and a null one must end SetUp here.
        ASSERT_NE(eng::NullUrlOpener::Installed(), nullptr) << "tests must never open a browser";
        eng::NullUrlOpener::Installed()->Clear();
        ASSERT_TRUE(g::txt::TXTFactory::ResourcesLoad("loc/loc_en", store, g::txt::TXTFactory::TXTloc{}));
        GTXTStorageLoc::languageType = GTXTStorageLoc::ELanguage::en;
        Globals::ResetRuntimeState();
        FlowLinks::Reset();
        MoreGameIcon::shouldUpdate = RateGameIcon::shouldUpdate = false;
        MoreGameLoader::GameList.reset();
        MoreGameLoader::bSwitch = true;
        MoreGameChecker::ResetForTests("", "");
    }
    void TearDown() override {
        GTXTStorageLoc::languageType = GTXTStorageLoc::ELanguage::en;
        MoreGameLoader::GameList.reset();
        MoreGameChecker::ResetForTests("", "");
        FlowLinks::Reset();
        EngineTest::TearDown();
    }
    static const std::vector<std::string>& Opened() { return eng::NullUrlOpener::Installed()->opened(); }

    GTXTStorageLoc store;
};

}  // namespace promo_test
