// Loading the localisation table of the chosen language, once per process.
#include "text/GTXTManager.h"

#include "engine/core/Log.h"
#include "text/TXTFactory.h"

namespace g::txt {

// Creates the one manager on first use and loads the localisation table into its map of storages.
// GetInstance does not load anything; until Init runs, GetStorage answers null.
std::unique_ptr<GTXTManager> GTXTManager::mInstance;

GTXTManager& GTXTManager::GetInstance() {
    if (!mInstance) mInstance.reset(new GTXTManager());
    return *mInstance;
}

std::string GTXTManager::LocTablePath(GTXTStorageLoc::ELanguage language) {
    return std::string("loc/loc_") + GTXTStorageLoc::LanguageCode(language);
}

void GTXTManager::Init() {
    if (mDataDic) return;
    // Made before the load, so a failed load also counts as done and is not retried.
    mDataDic.emplace();
    const std::string path = LocTablePath(GTXTStorageLoc::InitLanguage());
    auto store = std::make_unique<GTXTStorageLoc>();
    TXTloc templ;
    if (!TXTFactory::ResourcesLoad(path, *store, templ))
        eng::Log::Error("Localised texts unavailable: table " + path + " could not be loaded");
    (*mDataDic)[std::type_index(typeid(GTXTStorageLoc))] = std::move(store);
}

}  // namespace g::txt
