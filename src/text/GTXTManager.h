// The single manager of loaded text tables; it loads the localisation table once.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "text/GTXTStorage.h"
#include "text/GTXTStorageLoc.h"

namespace g::txt {

class GTXTManager {
public:
    // The extension of table files.
    static inline const std::string TXT_EXTENSION = ".xtxt";

    static GTXTManager& GetInstance();

    // The first call chooses the language and loads its table "loc/loc_<code>"; later
    // calls do nothing. A missing or damaged table is logged and leaves the store empty,
    // so lookups answer their ids.
    void Init();
    bool IsInitialised() const { return mDataDic.has_value(); }

    // The resource path of a language's table, without the extension.
    static std::string LocTablePath(GTXTStorageLoc::ELanguage language);

    // The storage of type T that Init() made, or null.
    template <class T>
    T* GetStorage() const {
        if (!mDataDic) return nullptr;
        auto it = mDataDic->find(std::type_index(typeid(T)));
        return it == mDataDic->end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    GTXTManager() = default;

    static std::unique_ptr<GTXTManager> mInstance;
    // Storages by their type; absent until Init() runs, which is what marks it as done.
    std::optional<std::map<std::type_index, std::unique_ptr<GTXTStorage>>> mDataDic;
};

}  // namespace g::txt
