// The application layer of the desktop build.
#include "engine/core/Application.h"

#include <cstdlib>
#include <filesystem>
#include <map>

namespace eng {
namespace {

struct AppState {
    RuntimePlatform platform = RuntimePlatform::Desktop;
    std::string language = Application::LanguageFromEnvironment();
    std::string persistent;
    std::string data;
    bool quit = false;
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
    std::string lang = locale.substr(0, locale.find_first_of("_-.@"));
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
        if (value && *value) return LanguageFromLocale(value);
    }
    return "Unknown";
}

const std::string& Application::persistentDataPath() {
    if (State().persistent.empty()) SetDataFolder(DefaultDataFolder());
    return State().persistent;
}

const std::string& Application::dataPath() {
    if (State().data.empty()) SetDataFolder(DefaultDataFolder());
    return State().data;
}

void Application::SetDataFolder(const std::string& folder) {
    std::filesystem::create_directories(folder);
    State().persistent = folder;
    State().data = folder + "/app/Data";
}

std::string Application::DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/tarnwhistle";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/tarnwhistle";
    return "./tarnwhistle-data";
}

void Application::Quit() { State().quit = true; }
bool Application::quitRequested() { return State().quit; }
void Application::ResetQuit() { State().quit = false; }

}  // namespace eng
