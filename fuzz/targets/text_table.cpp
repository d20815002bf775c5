// Fuzz target: the text-table reader, from whole table files (scramble, gzip, rows) and from
// table texts packed here, so that the row parser is reached without forging gzip streams.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "TableInput.h"
#include "text/GTXTScramble.h"
#include "text/GTXTStorageLoc.h"
#include "text/TXTFactory.h"

using g::txt::GTXTScramble;
using g::txt::GTXTStorage;
using g::txt::GTXTStorageLoc;
using g::txt::TXTFactory;

namespace {

// Lines one table may add to the log: the game names the first bad lines and counts the rest.
constexpr std::size_t kMaxLogLinesPerTable = 64;

// The game's store, noting the first ids it receives so that they can be looked up.
class IdNotingStore : public GTXTStorageLoc {
public:
    std::vector<std::string> ids;
    void TxtComplete(std::vector<std::unique_ptr<g::txt::GTXT>> dataList) override {
        for (const auto& row : dataList) {
            if (ids.size() == 16) break;
            ids.push_back(static_cast<const TXTFactory::TXTloc&>(*row).id);
        }
        GTXTStorageLoc::TxtComplete(std::move(dataList));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    auto table = fuzz::TableFile(data, size);
    if (!table) return 0;
    const std::vector<std::uint8_t>& file = *table;
    IdNotingStore storage;
    const bool read = GTXTStorage::ReadTXT(file, storage, TXTFactory::TXTloc{}, &TXTFactory::FillLocRow, "fuzz");
    fuzz::Check(eng::Log::Lines().size() <= kMaxLogLinesPerTable, "one table floods the log");
    if (!read) return 0;
    // Look ids up, plain and formatted, as the labels and share texts do.
    static const std::vector<std::string> kArgs = {"12345", "Tarnwhistle"};
    for (const auto& id : storage.ids) {
        (void)storage.Get(id);
        (void)storage.Get(id, kArgs);
        (void)storage.Get(id, {});
    }
    return 0;
}
