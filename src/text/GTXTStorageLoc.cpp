// The localised text store: indexing a table's rows, lookups, formatting.
#include "text/GTXTStorageLoc.h"

#include "engine/core/Log.h"
#include "services/PluginScript.h"

namespace g::txt {
namespace {

// Placeholders beyond this index are not placeholders; six digits are far more than any
// text passes and keep the number well inside an int.
constexpr size_t kMaxIndexDigits = 6;

// Formats {n} placeholders and doubled braces. Answers false when something in the text
// could not be formatted; that part is copied as written.
bool FormatText(const std::string& text, const std::vector<std::string>& objs, std::string& out) {
    bool ok = true;
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Doubled braces are tested first, or the first brace of "{{0}}" would be taken as a stray
        // one; that text comes out as "{0}".
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '}') {
            ok = false;
            out += c;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        // `end` stops at the first non-digit or after six digits. In "{1234567}" it stops on the
        // 7, which is not a closing brace, so the text is copied as written.
        size_t end = i + 1;
        while (end < text.size() && end - i - 1 < kMaxIndexDigits && text[end] >= '0' && text[end] <= '9') ++end;
        if (end > i + 1 && end < text.size() && text[end] == '}') {
            // One to six digits are certain here, so stoul can neither throw nor overflow.
            size_t index = std::stoul(text.substr(i + 1, end - i - 1));
            if (index < objs.size()) {
                // The argument is appended to the output and not scanned again, so braces inside
                // it stay as they are.
                out += objs[index];
                i = end;
                continue;
            }
        }
        // Reached with no digits, no closing brace or an index past the arguments. Just the brace
        // is copied here; the following passes copy the rest, so "{5}" with two arguments stays
        // "{5}".
        ok = false;
        out += c;
    }
    return ok;
}

}  // namespace

// Not owned: set by TxtComplete and cleared by the destructor of the store it points to.
GTXTStorageLoc* GTXTStorageLoc::s_Instance = nullptr;
GTXTStorageLoc::ELanguage GTXTStorageLoc::languageType = GTXTStorageLoc::ELanguage::en;

const char* GTXTStorageLoc::LanguageCode(ELanguage language) {
    switch (language) {
        case ELanguage::en: return "en";
        case ELanguage::zh: return "zh";
        case ELanguage::zh_tw: return "zh_tw";
        case ELanguage::jp: return "jp";
        case ELanguage::ko: return "ko";
        case ELanguage::fr: return "fr";
        case ELanguage::ru: return "ru";
        case ELanguage::de: return "de";
        case ELanguage::ar: return "ar";
    }
    // Reached only by a value outside the enum.
    return "en";
}

GTXTStorageLoc::~GTXTStorageLoc() {
    // A store that has since been replaced must not clear the pointer to its successor.
    if (s_Instance == this) s_Instance = nullptr;
}

GTXTStorageLoc& GTXTStorageLoc::Instance() {
    if (s_Instance) return *s_Instance;
    // Built on the first call that finds no completed store. HasInstance() tells this fallback
    // from a real table.
    static GTXTStorageLoc empty;
    return empty;
}

bool GTXTStorageLoc::HasInstance() { return s_Instance != nullptr; }

GTXTStorageLoc::ELanguage GTXTStorageLoc::InitLanguage() {
    languageType = PluginScript::GetLanguage();
    return languageType;
}

// The pointer refers into mDataDic. Adding rows later does not invalidate it, as unordered_map
// keeps its elements in place, but it must not outlive the store.
const TXTloc* GTXTStorageLoc::Find(const std::string& id) const {
    auto it = mDataDic.find(id);
    if (it != mDataDic.end()) return &it->second;
    eng::Log::Write("Not found loc string for id = " + id);
    return nullptr;
}

std::string GTXTStorageLoc::Get(const std::string& id) const {
    const TXTloc* row = Find(id);
    return row ? CleanStr(row->val) : id;
}

std::string GTXTStorageLoc::Get(const std::string& id, const std::vector<std::string>& objs) const {
    const TXTloc* row = Find(id);
    if (!row) return id;
    std::string out;
    // Cleaning runs before formatting, so a backslash-n inside an argument is not turned into a
    // line break.
    if (!FormatText(CleanStr(row->val), objs, out))
        eng::Log::Warning("Bad placeholder in loc string for id = " + id + " with " + std::to_string(objs.size()) +
                          " arguments");
    return out;
}

std::string GTXTStorageLoc::CleanStr(const std::string& str) {
    std::string out;
    out.reserve(str.size());
    for (size_t i = 0; i < str.size(); ++i) {
        // A doubled backslash is no escape: of backslash, backslash, n, the first is copied and
        // the other two become a line feed.
        if (str[i] == '\\' && i + 1 < str.size() && str[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += str[i];
        }
    }
    return out;
}

// Rows are added to those already held; a second table read into the same store keeps the first
// one's texts and counts repeated ids as duplicates.
void GTXTStorageLoc::TxtComplete(std::vector<std::unique_ptr<GTXT>> dataList) {
    size_t duplicates = 0;
    for (auto& row : dataList) {
        auto* loc = dynamic_cast<TXTloc*>(row.get());
        if (!loc) continue;
        if (mDataDic.contains(loc->id)) {
            if (++duplicates <= kLoggedDuplicates) eng::Log::Write("Found DUPLICATE id: " + loc->id);
            continue;
        }
        mDataDic.emplace(loc->id, std::move(*loc));
    }
    if (duplicates > kLoggedDuplicates)
        eng::Log::Write("Found " + std::to_string(duplicates - kLoggedDuplicates) + " more DUPLICATE ids, " +
                        std::to_string(duplicates) + " in all");
    // Set last, once the rows are indexed, and also when the list was empty.
    s_Instance = this;
}

}  // namespace g::txt
