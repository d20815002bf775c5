// Reading localisation tables from files and resources.
#include "text/TXTFactory.h"

#include "engine/core/Resources.h"
#include "text/GTXTManager.h"

namespace g::txt {

bool TXTFactory::FillLocRow(GTXT& row, const std::vector<std::string>&, const std::vector<std::string>& data) {
    auto* loc = dynamic_cast<TXTloc*>(&row);
    if (!loc || data.size() < 2) return false;
    loc->id = data[0];
    loc->val = data[1];
    return true;
}

bool TXTFactory::Load(const std::string& path, GTXTStorage& storage, const TXTloc& gtxt) {
    return GTXTStorage::ReadTXT(path, storage, gtxt, &TXTFactory::FillLocRow);
}

bool TXTFactory::ResourcesLoad(const std::string& resourcePath, GTXTStorage& storage, const TXTloc& gtxt) {
    const std::string file = resourcePath + GTXTManager::TXT_EXTENSION;
    // Held only while it is read: the rows keep copies of their texts.
    auto bytes = eng::Resources::LoadBytes(file);
    if (!bytes) return false;  // Resources has logged the missing file
    return GTXTStorage::ReadTXT(*bytes, storage, gtxt, &TXTFactory::FillLocRow, file);
}

}  // namespace g::txt
