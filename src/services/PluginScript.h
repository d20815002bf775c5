// The bridge to the game's companion class on Android: language tag, device id, package name.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/AndroidBridge.h"
#include "platform/ELanguage.h"

// Each bridge value is fetched at most once and kept for the process (the package name
// excepted). Off Android the bridge is never bound and fixed substitutes answer.
class PluginScript {
public:
    // The Android-side class that answers the bridge calls.
    static constexpr const char* kToolClass = "com.zelbo.common.Tool";

    // The device identifier: the Android id, "android" off Android.
    static std::string GetUUID();
    static std::string _GetAndroidId();
    // The application package; empty off Android. Not kept.
    static std::string _GetPackageName();
    // The device language tag ("zh-Hans-CN"); "null" off Android.
    static std::string _GetLanguage();

    // The language code of the text tables, from the device language.
    static g::txt::ELanguage GetLanguage();

    class AndroidClass {
    public:
        // The single instance; making it binds the tool class.
        static AndroidClass& GetInstance();
        static bool IsAndroidPlatform();
        const platform::AndroidBridge& toolClass() const { return _toolClass; }

    private:
        friend class PluginScript;
        AndroidClass();
        static std::unique_ptr<AndroidClass> _AndroidClass;
        platform::AndroidBridge _toolClass;
    };

    // Forgets every kept value and the bound class, as at a fresh start. Tests use it to
    // try several devices in one process.
    static void ForgetKeptValues();

private:
    // A call of the tool class, or `substitute` when the Java side gives no answer.
    static std::string CallTool(const char* method, const char* substitute);

    static std::optional<std::string> uuid;
    static std::optional<std::string> _AndroidId;
    static std::optional<std::string> _Language;
};
