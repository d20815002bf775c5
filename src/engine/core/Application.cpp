// The application layer of the desktop build.
#include "engine/core/Application.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace eng {
namespace {

// Keeps the process-wide application state behind static methods: platform, language, data folders
// and the quit flag. One object built on the first call of State holds it all, and the language is
// read from the environment at that moment. The folders are filled on demand: a path query that
// finds its folder unset applies DefaultDataFolder, and SetDataFolder derives both from one root.
// The string getters return references into this object, so a later setter changes what a kept
// reference shows. Only the quit flag is atomic; the other members have no locking.
struct AppState {
    RuntimePlatform platform = RuntimePlatform::Desktop;
    // Runs while State() is still constructing its static, so LanguageFromEnvironment and
    // LanguageFromLocale must not call State(): re-entering that initialisation is undefined
    // behaviour.
    std::string language = Application::LanguageFromEnvironment();
    std::string persistent;
    std::string data;
    // Set from signal handlers too, hence lock-free atomic.
    std::atomic<bool> quit = false;
};

AppState& State() {
    static AppState state;
    return state;
}

}  // namespace

RuntimePlatform Application::platform() { return State().platform; }
void Application::SetPlatform(RuntimePlatform platform) { State().platform = platform; }

const std::string& Application::systemLanguage() { return State().language; }
void Application::SetSystemLanguage(std::string name) { State().language = std::move(name); }

std::string Application::LanguageFromLocale(const std::string& locale) {
    static const std::map<std::string, std::string> names = {
        {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},    {"be", "Belarusian"},
        {"bg", "Bulgarian"}, {"ca", "Catalan"},    {"cs", "Czech"},     {"da", "Danish"},
        {"nl", "Dutch"},     {"en", "English"},    {"et", "Estonian"},  {"fo", "Faroese"},
        {"fi", "Finnish"},   {"fr", "French"},     {"de", "German"},    {"el", "Greek"},
        {"he", "Hebrew"},    {"hu", "Hungarian"},  {"is", "Icelandic"}, {"id", "Indonesian"},
        {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},    {"lv", "Latvian"},
        {"lt", "Lithuanian"},{"nb", "Norwegian"},  {"nn", "Norwegian"}, {"no", "Norwegian"},
        {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},
        {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
        {"sk", "Slovak"},    {"sl", "Slovenian"},  {"es", "Spanish"},   {"sv", "Swedish"},
        {"th", "Thai"},      {"tr", "Turkish"},    {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
    };
    if (locale.empty() || locale == "C" || locale == "POSIX") return "Unknown";
    // "ru_RU.UTF-8" and "ru-RU" both give "ru"; with no separator the whole text is the code.
    // "C.UTF-8" gives "C", which is not in the table and ends as "Unknown".
    std::string lang = locale.substr(0, locale.find_first_of("_-.@"));
    // The marks are searched anywhere in the locale and simplified is tested first, so
    // "zh-Hans-HK" is simplified despite its HK. A bare "zh" has no mark and gives "Chinese".
    if (lang == "zh") {
        // zh_CN and zh_SG write simplified script; zh_TW, zh_HK and zh_MO traditional.
        if (locale.find("Hans") != std::string::npos || locale.find("CN") != std::string::npos ||
            locale.find("SG") != std::string::npos)
            return "ChineseSimplified";
        if (locale.find("Hant") != std::string::npos || locale.find("TW") != std::string::npos ||
            locale.find("HK") != std::string::npos || locale.find("MO") != std::string::npos)
            return "ChineseTraditional";
        return "Chinese";
    }
    auto it = names.find(lang);
    return it == names.end() ? "Unknown" : it->second;
}

std::string Application::LanguageFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // An empty variable counts as unset. The first one with text decides, even when it maps to
        // "Unknown": LC_ALL=C hides LANG=ru_RU.
        if (value && *value) return LanguageFromLocale(value);
    }
    return "Unknown";
}

const std::string& Application::persistentDataPath() {
    // Empty means not set yet. SetDataFolder stores a non-empty path even on failure, so the
    // default is applied at most once, and the path is returned whether or not the folder could be
    // made.
    if (State().persistent.empty()) SetDataFolder(DefaultDataFolder());
    return State().persistent;
}

const std::string& Application::dataPath() {
    if (State().data.empty()) SetDataFolder(DefaultDataFolder());
    return State().data;
}

namespace {

// Why `folder` cannot hold the game's files, or the empty text when it can.
std::string DataFolderProblem(const std::string& folder) {
    namespace fs = std::filesystem;
    if (folder.empty()) return "the data folder is an empty path";
    std::error_code ec;
    // Makes missing parents too, and an existing folder is no error. The error_code overload
    // reports filesystem failures here instead of throwing.
    fs::create_directories(folder, ec);
    if (ec) return "cannot create the data folder " + folder + ": " + ec.message();
    if (!fs::is_directory(folder, ec)) return "the data folder " + folder + " is not a folder";
    if (::access(folder.c_str(), R_OK | W_OK | X_OK) != 0)
        return "no permission to write in the data folder " + folder;
    return {};
}

}  // namespace

bool Application::SetDataFolder(const std::string& folder, std::string* error) {
    // An empty folder is stored as "." so the paths stay usable, but the check below gets the
    // original text and still reports it. Only the root is created, not app/Data under it.
    State().persistent = folder.empty() ? "." : folder;
    State().data = State().persistent + "/app/Data";
    std::string why = DataFolderProblem(folder);
    if (error) *error = why;
    return why.empty();
}

std::string Application::DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/tarnwhistle";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/tarnwhistle";
    return "./tarnwhistle-data";
}

// Only raises the flag; loops such as ScriptDriver::RunSeconds poll it and end themselves. It
// stays raised until ResetQuit, so another run in the same process needs that call first.
void Application::Quit() { State().quit = true; }
bool Application::quitRequested() { return State().quit; }
void Application::ResetQuit() { State().quit = false; }

}  // namespace eng
