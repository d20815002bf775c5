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
// The most text one table can hold: the game inflates no more than 16 MiB.
constexpr std::size_t kMaxTableText = 16u << 20;

// The game's store, noting the first ids it receives so that they can be looked up.
class IdNotingStore : public GTXTStorageLoc {
public:
    std::vector<std::string> ids;
    std::size_t textBytes = 0;
    void TxtComplete(std::vector<std::unique_ptr<g::txt::GTXT>> dataList) override {
        for (const auto& row : dataList) {
            const auto& loc = static_cast<const TXTFactory::TXTloc&>(*row);
            textBytes += loc.id.size() + loc.val.size();
            if (ids.size() < 16) ids.push_back(loc.id);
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
    fuzz::Check(storage.textBytes <= kMaxTableText, "a table holds more text than the inflation cap");
    // Look ids up, plain and formatted, as the labels and share texts do.
    static const std::vector<std::string> kArgs = {"12345", "Tarnwhistle"};
    for (const auto& id : storage.ids) {
        (void)storage.Get(id);
        (void)storage.Get(id, kArgs);
        (void)storage.Get(id, {});
    }
    return 0;
}
