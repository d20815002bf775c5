// Tests of the language choice from the device language and of the bridge's language tag.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TextTestSupport.h"
#include "engine/core/Application.h"
#include "platform/AndroidBridge.h"
#include "services/PluginScript.h"
#include "text/GTXTStorageLoc.h"

using eng::Application;
using eng::RuntimePlatform;
using platform::AndroidBridge;
using L = g::txt::GTXTStorageLoc::ELanguage;

namespace {

// Each case starts as a fresh process on a device of its own.
class LanguageChoiceTest : public texttest::QuietLogTest {
protected:
    // The language is saved before the test changes it, since Application keeps it for the whole
    // process. The base SetUp comes first so that the log starts empty and silent.
    void SetUp() override {
        QuietLogTest::SetUp();
        savedLanguage = Application::systemLanguage();
        Fresh();
    }
    // The platform is not saved but set to Desktop, while the language goes back to its saved
    // value. Bridge answers and kept values are dropped as well, or tests that run later in the
    // process would see this device.
    void TearDown() override {
        Application::SetPlatform(RuntimePlatform::Desktop);
        Application::SetSystemLanguage(savedLanguage);
        AndroidBridge::ClearAnswers();
        PluginScript::ForgetKeptValues();
    }
    // Both halves are needed. ClearAnswers removes what the bridge would reply, and
    // ForgetKeptValues removes what PluginScript remembers from earlier replies; with the second
    // left out, a new tag would be hidden behind the old one.
    static void Fresh() {
        AndroidBridge::ClearAnswers();
        PluginScript::ForgetKeptValues();
    }
    // Fresh has to run first, because it would wipe the answer set on the last line. A tag of
    // nullopt stands for a bridge that gives no answer.
    static void Device(RuntimePlatform platform, const std::string& language, std::optional<std::string> tag) {
        Fresh();
        Application::SetPlatform(platform);
        Application::SetSystemLanguage(language);
        AndroidBridge::SetStaticAnswer(PluginScript::kToolClass, "GetLanguage", std::move(tag));
    }
    std::string savedLanguage;
};

constexpr auto Android = RuntimePlatform::Android;
constexpr auto Desktop = RuntimePlatform::Desktop;

}  // namespace

// The language name decides first, and it must match exactly: "russian" falls through to English,
// as does a language without a table of its own. The tag counts only for plain "Chinese" on
// Android, where a Hans script part gives zh and everything else, a missing answer included, gives
// zh_tw. Off Android plain "Chinese" is simply zh.
TEST_F(LanguageChoiceTest, DeviceLanguageToCode) {
    const struct {
        RuntimePlatform platform;
        const char* language;
        std::optional<std::string> tag;
        L code;
    } cases[] = {
        {Desktop, "Russian", std::nullopt, L::ru},
        {Desktop, "Japanese", std::nullopt, L::jp},
        {Desktop, "Korean", std::nullopt, L::ko},
        {Desktop, "French", std::nullopt, L::fr},
        {Desktop, "German", std::nullopt, L::de},
        {Desktop, "Arabic", std::nullopt, L::ar},
        {Desktop, "ChineseSimplified", std::nullopt, L::zh},
        {Desktop, "ChineseTraditional", std::nullopt, L::zh_tw},
        {Desktop, "Chinese", std::nullopt, L::zh},
        {Desktop, "Chinese", std::string("zh-Hant-TW"), L::zh},  // off Android the tag is never asked
        {Android, "Chinese", std::string("zh-Hans-CN"), L::zh},
        {Android, "Chinese", std::string("zh-Hant-TW"), L::zh_tw},
        {Android, "Chinese", std::string("zh-Hans"), L::zh},
        {Android, "Chinese", std::string("zh-CN"), L::zh_tw},  // no script part: not simplified
        {Android, "Chinese", std::nullopt, L::zh_tw},          // no answer: "null"
        {Android, "ChineseTraditional", std::string("zh-Hans-CN"), L::zh_tw},  // the name decides first
        {Android, "Russian", std::string("zh-Hans-CN"), L::ru},
        {Desktop, "Portuguese", std::nullopt, L::en},
        {Android, "Portuguese", std::string("pt-BR"), L::en},
        {Desktop, "English", std::nullopt, L::en},
        {Desktop, "Unknown", std::nullopt, L::en},
        {Desktop, "russian", std::nullopt, L::en},
    };
    for (const auto& c : cases) {
        // Sets the device anew for each row; a tag kept from the row before would otherwise answer
        // for this one.
        Device(c.platform, c.language, c.tag);
        EXPECT_EQ(PluginScript::GetLanguage(), c.code)
            << c.language << " on " << (c.platform == Android ? "Android" : "desktop") << " tag "
            << c.tag.value_or("(none)");
    }
}

// InitLanguage makes the choice and stores it, while GetLanguage only returns what is stored.
// Switching the device to German therefore changes nothing until InitLanguage runs again, even
// though Device has made PluginScript forget its own values.
TEST_F(LanguageChoiceTest, InitLanguageKeepsTheChoice) {
    Device(Android, "Chinese", std::string("zh-Hans-CN"));
    EXPECT_EQ(g::txt::GTXTStorageLoc::InitLanguage(), L::zh);
    EXPECT_EQ(g::txt::GTXTStorageLoc::GetLanguage(), L::zh);
    Device(Desktop, "German", std::nullopt);
    EXPECT_EQ(g::txt::GTXTStorageLoc::GetLanguage(), L::zh) << "kept until chosen again";
    EXPECT_EQ(g::txt::GTXTStorageLoc::InitLanguage(), L::de);
}

TEST_F(LanguageChoiceTest, OffAndroidTheBridgeIsNeverBound) {
    // An answer is set on purpose: if the bridge were asked after all, the tag below would read
    // "zh-Hans-CN" and not "null".
    Device(Desktop, "Chinese", std::string("zh-Hans-CN"));
    // Compared as a difference, since earlier tests in the same process may already have bound the
    // class.
    const int binds = AndroidBridge::BindCount(PluginScript::kToolClass);
    EXPECT_FALSE(PluginScript::AndroidClass::IsAndroidPlatform());
    // The text "null", not an empty string. On Android a bridge that gives no answer leads to the
    // same text.
    EXPECT_EQ(PluginScript::_GetLanguage(), "null");
    // The install's own id, not the bridge's.
    EXPECT_EQ(PluginScript::GetUUID().size(), 32u);
    EXPECT_EQ(PluginScript::_GetAndroidId(), PluginScript::GetUUID());
    EXPECT_EQ(PluginScript::_GetPackageName(), "");
    // Called only for its side effect: "Chinese" is the name that consults the tag on Android, so
    // this is the call most likely to bind the class.
    PluginScript::GetLanguage();
    EXPECT_EQ(AndroidBridge::BindCount(PluginScript::kToolClass), binds);
}

TEST_F(LanguageChoiceTest, OnAndroidTheTagIsAskedOnceAndKept) {
    Device(Android, "Chinese", std::string("zh-Hans-CN"));
    const int binds = AndroidBridge::BindCount(PluginScript::kToolClass);
    EXPECT_TRUE(PluginScript::AndroidClass::IsAndroidPlatform());
    EXPECT_EQ(PluginScript::_GetLanguage(), "zh-Hans-CN");
    // Changes the answer after the first question. Only a kept value can still give "zh-Hans-CN"
    // below; asking again would give the Hant tag and with it zh_tw.
    AndroidBridge::SetStaticAnswer(PluginScript::kToolClass, "GetLanguage", "zh-Hant-TW");
    EXPECT_EQ(PluginScript::_GetLanguage(), "zh-Hans-CN");
    EXPECT_EQ(PluginScript::GetLanguage(), L::zh);
    // Equal addresses show that both calls return the same object, not two equal ones.
    EXPECT_EQ(&PluginScript::AndroidClass::GetInstance(), &PluginScript::AndroidClass::GetInstance());
    EXPECT_EQ(PluginScript::AndroidClass::GetInstance().toolClass().ClassName(), "com.zelbo.common.Tool");
    EXPECT_EQ(AndroidBridge::BindCount(PluginScript::kToolClass), binds + 1) << "bound once, on first use";
}

TEST_F(LanguageChoiceTest, OnAndroidTheOtherBridgeValues) {
    // Has to come before the answers below, as Device clears all answers that are already set.
    Device(Android, "English", std::nullopt);
    AndroidBridge::SetStaticAnswer(PluginScript::kToolClass, "GetAndroidId", "a1b2c3");
    AndroidBridge::SetStaticAnswer(PluginScript::kToolClass, "GetPackageName", "com.example.one");
    // On Android the install's id is the bridge's Android id, unlike the 32-character id of its
    // own that it uses elsewhere. This first call also fixes the value, so the change on the next
    // line goes unnoticed.
    EXPECT_EQ(PluginScript::GetUUID(), "a1b2c3");
    AndroidBridge::SetStaticAnswer(PluginScript::kToolClass, "GetAndroidId", "changed");
    AndroidBridge::SetStaticAnswer(PluginScript::kToolClass, "GetPackageName", "com.example.two");
    EXPECT_EQ(PluginScript::_GetAndroidId(), "a1b2c3") << "kept";
    EXPECT_EQ(PluginScript::_GetPackageName(), "com.example.two") << "asked every time";
    EXPECT_EQ(PluginScript::_GetLanguage(), "null");
    EXPECT_TRUE(eng::Log::Contains("Android bridge gave no answer to GetLanguage"));
}
