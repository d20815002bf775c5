// Language-file loading, the language choice stored under "Language", and applying texts.
#include "text/Localizer.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/TextHolder.h"
#include "engine/ui/UILabel.h"
#include "text/GTXTManager.h"

// Loads one key=value file into a process-wide dictionary and writes its values onto the scene's
// text objects, using each object's name as the key. Awake copies the scene's file list and
// loading label into static state, then either reuses the stored "Language" index through
// Translate or matches the system language by name. Both ways run the same steps: read lines,
// clear and refill `dict`, then apply the texts. Translate reads the static list, so it depends on
// an earlier Awake.
std::map<std::string, std::string> Localizer::dict;
std::vector<std::string> Localizer::langText;
std::vector<Localizer::LangFile> Localizer::languages;
eng::Handle<eng::GameObject> Localizer::loading;
std::vector<eng::TextHolder*> Localizer::allTexts;

namespace {

std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    size_t a = s.find_first_not_of(ws);
    // A string of whitespace alone has no first character to keep and becomes empty.
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(ws);
    return s.substr(a, b - a + 1);
}

// The system-language name a language file is matched against.
std::string MatchName(const std::string& systemLanguage) {
    // Both Chinese variants share one file, so a LangFile must be named "Chinese" to serve them.
    if (systemLanguage == "ChineseSimplified" || systemLanguage == "ChineseTraditional") return "Chinese";
    return systemLanguage;
}

}  // namespace

// Clears the static state only; the stored "Language" preference stays.
void Localizer::ResetState() {
    dict.clear();
    langText.clear();
    languages.clear();
    loading.reset();
    allTexts.clear();
}

std::vector<std::string> Localizer::SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // `start` may equal the size after a final newline; substr then gives an empty line, which is
    // dropped like other empty lines. A '\r' stays on its line and is trimmed off in ParseLines.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty()) lines.push_back(std::move(line));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

void Localizer::ParseLines(const std::vector<std::string>& lines, std::map<std::string, std::string>& out) {
    for (const auto& line : lines) {
        std::vector<std::string> pieces;
        size_t start = 0;
        while (start <= line.size()) {
            size_t eq = line.find('=', start);
            std::string piece = line.substr(start, eq == std::string::npos ? std::string::npos : eq - start);
            // Empty pieces are dropped, so "key=" has one piece and makes no entry, while "key= "
            // makes an entry with an empty value. Of "key=a=b" only "a" becomes the value.
            if (!piece.empty()) pieces.push_back(std::move(piece));
            if (eq == std::string::npos) break;
            start = eq + 1;
        }
        if (pieces.empty()) continue;
        if (pieces[0].rfind("//", 0) == 0) continue;  // comments only in the first column
        // A line without a value holds no entry; the first occurrence of a key wins.
        if (pieces.size() < 2) continue;
        std::string key = Trim(pieces[0]);
        if (key.empty()) continue;
        // emplace leaves an existing key alone, which is why callers clear the map before loading
        // another language.
        out.emplace(key, Trim(pieces[1]));
    }
}

std::vector<std::string> Localizer::LoadLines(const LangFile& file) {
    auto text = eng::Resources::LoadText(file.path);
    if (!text) {
        eng::Log::Warning("language file missing: " + file.path);
        return {};
    }
    return SplitLines(*text);
}

std::optional<std::string> Localizer::GetText(const std::string& textKey) {
    auto it = dict.find(textKey);
    if (it == dict.end()) return std::nullopt;
    // Returns a copy, so the result stays valid when `dict` is cleared for another language.
    return it->second;
}

std::string Localizer::TextOf(const std::string& textKey) { return GetText(textKey).value_or(""); }

void Localizer::ApplyTexts() {
    // These are raw pointers to scene components, so the old list is dropped even when there is no
    // engine to fill it again.
    allTexts.clear();
    eng::Engine* engine = eng::Engine::current();
    if (!engine) return;
    for (eng::TextHolder* t : engine->scene().FindObjectsOfType<eng::TextHolder>()) {
        // Canvas labels take their texts from the text tables, not from these files.
        if (dynamic_cast<eng::UILabel*>(t)) continue;
        allTexts.push_back(t);
        // TextHolder is cast across to Component to reach the object's name. A name with no entry
        // in the file blanks the text.
        auto* c = dynamic_cast<eng::Component*>(t);
        t->SetText(c ? GetText(c->gameObject().name).value_or("") : "");
    }
    // The loading label gets its text also while it is inactive.
    if (eng::GameObject* label = loading.get())
        for (const auto& c : label->components())
            if (auto* t = dynamic_cast<eng::TextHolder*>(c.get())) t->SetText(GetText(label->name).value_or(""));
}

void Localizer::Translate() {
    dict.clear();
    int index = eng::Prefs::GetInt("Language", 0);
    if (index < 0 || index >= static_cast<int>(languages.size())) {
        // A stored index that no longer names a file (files removed in an update, or a
        // hand edit) falls back to the default file instead of reading past the list.
        eng::Log::Warning("stored language index " + std::to_string(index) + " has no language file");
        langText.clear();
    } else {
        langText = LoadLines(languages[index]);
    }
    ParseLines(langText, dict);
    ApplyTexts();
}

void Localizer::Awake() {
    g::txt::GTXTManager::GetInstance().Init();
    // The static list and label must be set before Translate or ApplyTexts runs, as both work from
    // the static state and not from this component.
    languages = langs;
    loading = ldg;
    // HasKey alone is not enough: the value must also be readable as an integer before it is
    // dereferenced below.
    if (eng::Prefs::HasKey("Language") && eng::Prefs::TryGetInt("Language")) {
        int index = *eng::Prefs::TryGetInt("Language");
        if (index >= 0 && index < static_cast<int>(languages.size())) {
            Translate();
            return;
        }
        eng::Log::Warning("stored language index " + std::to_string(index) + " has no language file; choosing again");
    }
    std::string name = MatchName(eng::Application::systemLanguage());
    bool matched = false;
    for (size_t i = 0; i < languages.size(); ++i) {
        if (languages[i].name == name) {
            langText = LoadLines(languages[i]);
            // Stores the position in the list, not the name, so reordering `langs` changes which
            // file a stored choice means.
            eng::Prefs::SetInt("Language", static_cast<int>(i));
            matched = true;
            break;
        }
    }
    // The default file is used without storing an index, so a device language with no file is
    // matched again at the next Awake.
    if (!matched) langText = LoadLines(defaultLang);
    dict.clear();
    ParseLines(langText, dict);
    ApplyTexts();
}
