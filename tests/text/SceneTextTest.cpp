// Store texts on screen: canvas labels, text meshes, the title picture and the messages.
#include <gtest/gtest.h>

#include "engine/render/TextMesh.h"
#include "engine/ui/UILabel.h"
#include "support/TestEngine.h"
#include "text/GTXTStorageLoc.h"
#include "text/Lang.h"
#include "text/LangTextMesh.h"
#include "text/TXTFactory.h"
#include "text/TitleLoc.h"

namespace {

using g::txt::GTXTStorageLoc;

// Runs the text components in a live scene and compares what they show with the table loaded into
// `store`. Every test starts from the Russian table with the message flag cleared, so the first
// Lang that runs fills the static message strings again. Components are given their ids and
// references first, and a frame then lets them write their texts or switch their pictures. The
// language code is static and would outlive the test, so teardown puts it back to en.
class SceneTextTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A failed load ends SetUp here, and gtest then skips the test body, so no test compares
        // against an empty table.
        ASSERT_TRUE(g::txt::TXTFactory::ResourcesLoad("loc/loc_ru", store, g::txt::TXTFactory::TXTloc{}));
        Lang::messagesFilled = false;
    }
    void TearDown() override {
        GTXTStorageLoc::languageType = GTXTStorageLoc::ELanguage::en;
        EngineTest::TearDown();
    }
    GTXTStorageLoc store;
};

TEST_F(SceneTextTest, LabelsAndMeshesShowTheirTextsAndTheFirstLangFillsTheMessages) {
    auto* labelObj = scene().CreateObject("Send");
    auto* label = labelObj->AddComponent<eng::UILabel>();
    labelObj->AddComponent<Lang>()->locID = "rate_text";
    auto* meshObj = scene().CreateObject("Title");
    auto* mesh = meshObj->AddComponent<eng::TextMesh>();
    auto* ltm = meshObj->AddComponent<LangTextMesh>();
    ltm->locID = "title";
    ltm->textMesh = mesh;
    auto* missing = scene().CreateObject("Missing");
    auto* missingLabel = missing->AddComponent<eng::UILabel>();
    missing->AddComponent<Lang>()->locID = "no_such_id";
    engine().StartScene();
    Frames(1);
    EXPECT_EQ(mesh->text(), store.Get("title", {}));
    // The label shows the table string after CleanStr, while the mesh above shows it exactly as
    // stored.
    EXPECT_EQ(label->text(), GTXTStorageLoc::CleanStr(store.Get("rate_text", {})));
    EXPECT_NE(label->text().find('\n'), std::string::npos) << "the rate prompt is written on two lines";
    EXPECT_EQ(missingLabel->text(), "no_such_id");
    EXPECT_TRUE(eng::Log::Contains("Not found loc string for id = no_such_id"));
    EXPECT_EQ(Lang::strConnectionFiled, store.Get("con_failed", {}));
    EXPECT_EQ(Lang::strUploadComplete, store.Get("upl_comp", {}));
    EXPECT_NE(Lang::strLoading, "loading");
}

TEST_F(SceneTextTest, TitlePictureByCode) {
    struct Case { GTXTStorageLoc::ELanguage code; bool cn; } cases[] = {
        {GTXTStorageLoc::ELanguage::zh, true},
        {GTXTStorageLoc::ELanguage::zh_tw, false},
        {GTXTStorageLoc::ELanguage::en, false},
    };
    engine().StartScene();
    for (auto c : cases) {
        GTXTStorageLoc::languageType = c.code;
        auto* cn = scene().CreateObject("TitleCn");
        auto* en = scene().CreateObject("TitleEn");
        // Both pictures start switched off, so the one found on after the frame was switched on by
        // TitleLoc.
        cn->SetActive(false);
        en->SetActive(false);
        auto* t = scene().CreateObject("Title")->AddComponent<TitleLoc>();
        t->titleCn = cn;
        t->titleEn = en;
        Frames(1);
        EXPECT_EQ(cn->activeSelf(), c.cn);
        EXPECT_EQ(en->activeSelf(), !c.cn);
    }
}

}  // namespace
