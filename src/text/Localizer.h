// Scene texts from key=value language files, chosen once by the device language.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {
class TextHolder;
}

class Localizer : public eng::Behaviour {
    TW_COMPONENT(Localizer)
public:
    // A language file resource; `name` is the system-language name it serves ("English").
    struct LangFile {
        std::string name;
        std::string path;
    };

    // Scene data.
    LangFile defaultLang;
    std::vector<LangFile> langs;
    eng::Handle<eng::GameObject> ldg;

    // Process-wide state.
    static std::map<std::string, std::string> dict;
    static std::vector<std::string> langText;
    static std::vector<LangFile> languages;
    static eng::Handle<eng::GameObject> loading;
    static std::vector<eng::TextHolder*> allTexts;

    void Awake() override;
    void RemapReferences(const eng::CloneMap& map) override { map.Fix(ldg); }

    // The value for a key, or nothing when the file has none.
    static std::optional<std::string> GetText(const std::string& textKey);
    // What a label shows for a key: its value, or empty when the file has none.
    static std::string TextOf(const std::string& textKey);
    // Reloads the file at the stored "Language" index and applies its texts.
    static void Translate();

    // File format helpers, public for tests.
    static std::vector<std::string> SplitLines(const std::string& text);
    static void ParseLines(const std::vector<std::string>& lines, std::map<std::string, std::string>& out);
    static void ResetState();

private:
    static void ApplyTexts();
    static std::vector<std::string> LoadLines(const LangFile& file);
};
