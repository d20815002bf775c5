// The application layer: which platform runs, the device language, the data folders, quitting.
#pragma once

#include <string>

namespace eng {

enum class RuntimePlatform { Android, IPhonePlayer, WP8Player, Desktop };

class Application {
public:
    static RuntimePlatform platform();
    // Tests and the Android build choose the platform; the desktop build reports Desktop.
    static void SetPlatform(RuntimePlatform platform);

    // The device language as a one-word English name ("English", "Russian", "Chinese",
    // "Unknown", ...). Chinese devices report "ChineseSimplified" or "ChineseTraditional"
    // when the script is known, else "Chinese".
    static const std::string& systemLanguage();
    static void SetSystemLanguage(std::string name);
    // Maps a locale such as "ru_RU.UTF-8" or "zh_TW" to the name above.
    static std::string LanguageFromLocale(const std::string& locale);
    // Reads LC_ALL, LC_MESSAGES and LANG, in that order.
    static std::string LanguageFromEnvironment();

    // The persistent data folder (where preferences and captures live) and the
    // application data folder. With a data folder D set, they are D and D/app/Data.
    static const std::string& persistentDataPath();
    static const std::string& dataPath();
    // Sets both folders from D and creates D. False, with `error` saying why, when D is
    // empty, cannot be made, is not a folder, or cannot be written; the folders are set
    // all the same.
    static bool SetDataFolder(const std::string& folder, std::string* error = nullptr);
    // The platform's per-user folder, used when no folder is given.
    static std::string DefaultDataFolder();

    static void Quit();
    static bool quitRequested();
    static void ResetQuit();
};

}  // namespace eng
