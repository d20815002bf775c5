// Fuzz target: the text-table reader, from whole table files (scramble, gzip, rows) and from
// table texts packed here, so that the row parser is reached without forging gzip streams.
// The reader's memory is measured against its bound.
#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "TableInput.h"
#include "text/GCompressUtil.h"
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
// The most text one table can hold: the game inflates no more than 16 MiB, and each byte
// that is not UTF-8 becomes the three bytes of U+FFFD.
constexpr std::size_t kMaxTableText = 3 * (16u << 20);

// The heap the reader holds, counted by the sanitizer's allocation hooks while `on`.
struct HeapMeter {
    bool on = false;
    std::size_t live = 0, peak = 0;
    void Start() {
        live = peak = 0;
        on = true;
    }
};
HeapMeter meter;

void OnMalloc(const volatile void*, std::size_t n) {
    if (!meter.on) return;
    meter.live += n;
    meter.peak = std::max(meter.peak, meter.live);
}

void OnFree(const volatile void* p) {
    if (!meter.on || !p) return;
    const std::size_t n = __sanitizer_get_allocated_size(const_cast<const void*>(p));
    meter.live -= std::min(n, meter.live);
}

// What reading a table may take: its file twice (as read and unscrambled); 4 bytes a byte of
// its text (the inflated bytes as their buffer grows, or the repaired text at up to 3 bytes
// a byte); 16 bytes a byte for the cells of the header and of one line, which at the
// refusal limit of a cell per 2 bytes are 32 bytes each; and each delivered row's object.
std::size_t MemoryBound(std::size_t fileBytes, std::size_t textBytes, std::size_t rows) {
    return 2 * fileBytes + 20 * textBytes + rows * (sizeof(TXTFactory::TXTloc) + 2 * sizeof(void*)) + (1u << 20);
}

// The inflated size of a table file, found with the game's own steps; a stream that does
// not inflate may still have been inflated up to the cap before it failed.
std::size_t TextBytes(const std::vector<std::uint8_t>& file) {
    if (file.size() < GTXTScramble::kHeadBytes) return 0;
    std::vector<std::uint8_t> p(file.begin() + GTXTScramble::kHeadBytes, file.end());
    GTXTScramble::Apply(p, static_cast<std::int8_t>(file[0]), static_cast<std::int8_t>(file[1]));
    auto raw = g::utils::GCompressUtil::DecompressBytes(p);
    return raw ? raw->size() : g::utils::GCompressUtil::kMaxInflatedBytes;
}

// The game's store, noting the first ids it receives so that they can be looked up.
class IdNotingStore : public GTXTStorageLoc {
public:
    std::vector<std::string> ids;
    std::size_t textBytes = 0;
    std::size_t rows = 0;
    std::size_t readerPeak = 0;
    void TxtComplete(std::vector<std::unique_ptr<g::txt::GTXT>> dataList) override {
        // The reader's part ends here; the index the store builds is its own.
        meter.on = false;
        readerPeak = meter.peak;
        rows = dataList.size();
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
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    fuzz::Check(hooked, "the allocation hooks cannot be installed");
    const std::size_t textBytes = TextBytes(file);
    eng::Log::Clear();
    IdNotingStore storage;
    meter.Start();
    const bool read = GTXTStorage::ReadTXT(file, storage, TXTFactory::TXTloc{}, &TXTFactory::FillLocRow, "fuzz");
    if (meter.on) storage.readerPeak = meter.peak;
    meter.on = false;
    fuzz::Check(storage.readerPeak <= MemoryBound(file.size(), textBytes, storage.rows),
                "reading a table took more memory than its bound");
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
