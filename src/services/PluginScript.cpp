// Bridge calls to the companion class, kept values, and the language choice.
#include "services/PluginScript.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "platform/AnalyticsService.h"

using ELanguage = g::txt::ELanguage;

// Answers questions about the device from the Java tool class on Android and from fixed values
// elsewhere, and maps the device language to a text-table code. The getters check the platform
// before they use CallTool, whose first call creates AndroidClass and so binds the bridge. An
// empty optional means the value was not asked for yet.
std::optional<std::string> PluginScript::uuid;
std::optional<std::string> PluginScript::_AndroidId;
std::optional<std::string> PluginScript::_Language;
std::unique_ptr<PluginScript::AndroidClass> PluginScript::AndroidClass::_AndroidClass;

PluginScript::AndroidClass::AndroidClass() : _toolClass(kToolClass) {}

PluginScript::AndroidClass& PluginScript::AndroidClass::GetInstance() {
    // The constructor is private, so make_unique could not reach it.
    if (!_AndroidClass) _AndroidClass.reset(new AndroidClass());
    return *_AndroidClass;
}

bool PluginScript::AndroidClass::IsAndroidPlatform() {
    return eng::Application::platform() == eng::RuntimePlatform::Android;
}

std::string PluginScript::CallTool(const char* method, const char* substitute) {
    auto answer = AndroidClass::GetInstance().toolClass().CallStaticString(method);
    if (answer) return *answer;
    eng::Log::Warning(std::string("Android bridge gave no answer to ") + method + ", using \"" + substitute + "\"");
    return substitute;
}

std::string PluginScript::GetUUID() {
    if (!uuid) uuid = _GetAndroidId();
    return *uuid;
}

std::string PluginScript::_GetAndroidId() {
    // A desktop has no Android ID: its own install id (32 random hex digits, made at the
    // first launch and kept in the data folder), so installs behind one address stay apart.
    if (!_AndroidId)
        _AndroidId = AndroidClass::IsAndroidPlatform() ? CallTool("GetAndroidId", "android")
                                                       : platform::AnalyticsService::Get().DeviceId();
    return *_AndroidId;
}

std::string PluginScript::_GetPackageName() {
    return AndroidClass::IsAndroidPlatform() ? CallTool("GetPackageName", "") : "";
}

std::string PluginScript::_GetLanguage() {
    if (!_Language) _Language = AndroidClass::IsAndroidPlatform() ? CallTool("GetLanguage", "null") : "null";
    return *_Language;
}

ELanguage PluginScript::GetLanguage() {
    // Tested in this order; the first match decides.
    static const std::pair<const char*, ELanguage> kNamed[] = {
        {"Russian", ELanguage::ru},           {"Japanese", ELanguage::jp}, {"Korean", ELanguage::ko},
        {"French", ELanguage::fr},            {"German", ELanguage::de},   {"Arabic", ELanguage::ar},
        {"ChineseSimplified", ELanguage::zh}, {"ChineseTraditional", ELanguage::zh_tw},
    };
    const std::string& device = eng::Application::systemLanguage();
    for (const auto& [name, code] : kNamed)
        if (device == name) return code;
    if (device == "Chinese") {
        // Only the Android tag tells the script apart; elsewhere simplified is the guess.
        if (!AndroidClass::IsAndroidPlatform()) return ELanguage::zh;
        // "zh-Hans-CN" gives zh and "zh-Hant-TW" gives zh_tw; the substitute "null" of a failed
        // call also ends at zh_tw.
        return _GetLanguage().starts_with("zh-Hans") ? ELanguage::zh : ELanguage::zh_tw;
    }
    return ELanguage::en;
}

void PluginScript::ForgetKeptValues() {
    // uuid is a copy of _AndroidId, so both must go; either one left behind would still answer
    // GetUUID with the old device.
    uuid.reset();
    _AndroidId.reset();
    _Language.reset();
    AndroidClass::_AndroidClass.reset();
}
