// Tests of the table manager: the table of the chosen language is loaded once.
#include <gtest/gtest.h>

#include <string>

#include "TextTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "platform/AndroidBridge.h"
#include "services/PluginScript.h"
#include "text/GTXTManager.h"
#include "text/GTXTStorageLoc.h"

using namespace texttest;
using eng::Application;
using eng::RuntimePlatform;
using g::txt::GTXTManager;
using g::txt::GTXTStorageLoc;
using L = GTXTStorageLoc::ELanguage;

// Checks which table file each language code maps to, then runs one whole start: a device language
// and a bridge tag choose zh_tw, its table is read from a scratch folder, and lookups answer from
// it. A second Init() with the device and the file both changed must leave language, store and
// text as they were. The second test works on process-wide state (search path, platform, system
// language, bridge answers, kept plug-in values), so it saves or clears that state around its
// body.
TEST(GTXTManagerPaths, TablePathNamesTheCode) {
    const struct {
        L code;
        const char* path;
    } cases[] = {
        {L::en, "loc/loc_en"}, {L::zh, "loc/loc_zh"}, {L::zh_tw, "loc/loc_zh_tw"},
        {L::jp, "loc/loc_jp"}, {L::ko, "loc/loc_ko"}, {L::fr, "loc/loc_fr"},
        {L::ru, "loc/loc_ru"}, {L::de, "loc/loc_de"}, {L::ar, "loc/loc_ar"},
    };
    for (const auto& c : cases) EXPECT_EQ(GTXTManager::LocTablePath(c.code), c.path);
    EXPECT_EQ(GTXTManager::TXT_EXTENSION, ".xtxt");
}

// The manager is one per process and Init() works once, so this is its only Init() test.
TEST(GTXTManagerInit, LoadsTheChosenTableOnceAndASecondInitChangesNothing) {
    eng::Log::SetEcho(false);
    eng::Log::Clear();
    ScratchDir assets;
    // Each table gives "title" a different text, so the answer to one lookup shows which of the
    // three files was read.
    WriteFile(assets.path() / "loc" / "loc_en.xtxt", PackTable("id\tval\ntitle\tTarnwhistle\n"));
    WriteFile(assets.path() / "loc" / "loc_zh.xtxt", PackTable("id\tval\ntitle\tsimplified\n"));
    WriteFile(assets.path() / "loc" / "loc_zh_tw.xtxt", PackTable("id\tval\ntitle\ttraditional\n"));
    const auto savedPath = eng::Resources::SearchPath();
    const std::string savedLanguage = Application::systemLanguage();
    eng::Resources::SetSearchPath({assets.path().string()});
    // The language tag is asked once and then kept, so a value left by an earlier test would be
    // used in place of the tag set below.
    PluginScript::ForgetKeptValues();
    Application::SetPlatform(RuntimePlatform::Android);
    Application::SetSystemLanguage("Chinese");
    platform::AndroidBridge::SetStaticAnswer(PluginScript::kToolClass, "GetLanguage", "zh-Hant-TW");

    GTXTManager& manager = GTXTManager::GetInstance();
    EXPECT_EQ(&manager, &GTXTManager::GetInstance());
    // Until Init() runs there is no store and GetStorage() gives null.
    EXPECT_FALSE(manager.IsInitialised());
    EXPECT_EQ(manager.GetStorage<GTXTStorageLoc>(), nullptr);
    manager.Init();
    ASSERT_TRUE(manager.IsInitialised());
    EXPECT_EQ(GTXTStorageLoc::GetLanguage(), L::zh_tw);
    GTXTStorageLoc* store = manager.GetStorage<GTXTStorageLoc>();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(&GTXTStorageLoc::Instance(), store);
    EXPECT_EQ(GTXTStorageLoc::Instance().Get("title", {}), "traditional");

    // A different device and a different table change nothing once loaded.
    PluginScript::ForgetKeptValues();
    // Off Android, "Portuguese" chooses en, so a repeated choice would show in GetLanguage() and a
    // repeated read would show as "replaced".
    Application::SetPlatform(RuntimePlatform::Desktop);
    Application::SetSystemLanguage("Portuguese");
    WriteFile(assets.path() / "loc" / "loc_zh_tw.xtxt", PackTable("id\tval\ntitle\treplaced\n"));
    manager.Init();
    EXPECT_EQ(GTXTStorageLoc::GetLanguage(), L::zh_tw);
    // The same address means the store was not rebuilt, so pointers taken after the first Init()
    // stay usable.
    EXPECT_EQ(manager.GetStorage<GTXTStorageLoc>(), store);
    EXPECT_EQ(&GTXTStorageLoc::Instance(), store);
    EXPECT_EQ(GTXTStorageLoc::Instance().Get("title", {}), "traditional");
    EXPECT_EQ(store->Count(), 1u);

    eng::Resources::SetSearchPath(savedPath);
    Application::SetSystemLanguage(savedLanguage);
    platform::AndroidBridge::ClearAnswers();
    PluginScript::ForgetKeptValues();
}
