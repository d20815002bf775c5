// The localised text store: the rows of one language's table by id, with formatted lookups.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ELanguage.h"
#include "text/GTXTStorage.h"
#include "text/TXTFactory.h"

namespace g::txt {

class GTXTStorageLoc : public GTXTStorage {
public:
    // Language codes; the device bridge chooses one, so the enum sits below both.
    using ELanguage = g::txt::ELanguage;
    // "en", "zh", "zh_tw", ...
    static const char* LanguageCode(ELanguage language);

    GTXTStorageLoc() = default;
    ~GTXTStorageLoc() override;
    GTXTStorageLoc(const GTXTStorageLoc&) = delete;
    GTXTStorageLoc& operator=(const GTXTStorageLoc&) = delete;

    // The store whose table was completed last, which every caller reads. Before any
    // table completed (or when its store is gone) an empty store answers, so a lookup
    // then returns the id and logs it, as for any missing id.
    static GTXTStorageLoc& Instance();
    static bool HasInstance();

    // The chosen language; en until InitLanguage() runs.
    static ELanguage languageType;
    // Chooses the language from the device and keeps it in languageType.
    static ELanguage InitLanguage();
    static ELanguage GetLanguage() { return languageType; }

    // The text for `id` with every backslash-n made a line break, unformatted. A missing
    // id logs "Not found loc string for id = " and returns the id itself.
    std::string Get(const std::string& id) const;
    // The same, formatted: {n} becomes argument n; "{{" and "}}" are single braces. An
    // empty list still formats. A placeholder with no argument, or a stray brace, is
    // left as written and logged.
    std::string Get(const std::string& id, const std::vector<std::string>& objs) const;

    // Every backslash followed by "n" becomes a line feed.
    static std::string CleanStr(const std::string& str);

    // Indexes the rows by id, first row of an id winning, then becomes the Instance. The
    // first repeated ids are logged by name, the rest counted, so a damaged table cannot
    // flood the log (which keeps every line).
    void TxtComplete(std::vector<std::unique_ptr<GTXT>> dataList) override;
    static constexpr size_t kLoggedDuplicates = 10;

    size_t Count() const { return mDataDic.size(); }

private:
    const TXTloc* Find(const std::string& id) const;

    std::unordered_map<std::string, TXTloc> mDataDic;
    static GTXTStorageLoc* s_Instance;
};

}  // namespace g::txt
