// The storage a text table is read into, and the readers that fill it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/GTXT.h"

namespace g::txt {

// Fills `row` from the cells `data` of one line; `fieldsName` holds the header's cells.
// Answers false to refuse the line (for example too few cells); the reader logs and drops it.
using ReadRowExecuter = std::function<bool(GTXT& row, const std::vector<std::string>& fieldsName,
                                           const std::vector<std::string>& data)>;

class GTXTStorage {
public:
    virtual ~GTXTStorage() = default;

    // Receives every row of a table, in file order, once it has been read.
    virtual void TxtComplete(std::vector<std::unique_ptr<GTXT>> dataList) = 0;

    // Reads a whole table from its file bytes: k0, k1, the scrambled gzip stream of
    // tab-separated UTF-8 lines, the first line the header. Every data row starts as a
    // copy of `gtxt` and is filled by `executer`; the storage then gets them all.
    // A table that cannot be read (too short, does not inflate, more lines or cells than
    // MaxLines and MaxCells allow for its text) is logged and refused whole:
    // TxtComplete is not called and the answer is false. `sourceName` names the table in
    // log lines.
    static bool ReadTXT(std::span<const std::uint8_t> fileData, GTXTStorage& storage, const GTXT& gtxt,
                        const ReadRowExecuter& executer, std::string_view sourceName = "text table");
    // The same from a file-system path, read whole.
    static bool ReadTXT(const std::string& path, GTXTStorage& storage, const GTXT& gtxt,
                        const ReadRowExecuter& executer);

    // The smallest gzip stream: a 10-byte header, an empty 2-byte deflate block and an
    // 8-byte trailer. Anything shorter cannot be a table.
    static constexpr size_t kMinGzipBytes = 20;

    // The format's smallest sensible row is a one-letter id, a tab, a one-letter text and
    // the line feed ("a\tb\n": 4 bytes, two cells of 2). A table may have as many lines and
    // cells as its text can hold in such rows, and a few more for the header and blank
    // lines; beyond that it is refused whole, so the 16 MiB the reader inflates cannot
    // become millions of empty lines or cells, each costing more than the byte it came from.
    static constexpr size_t kSmallestRowBytes = 4;
    static constexpr size_t kSmallestCellBytes = 2;
    static constexpr size_t kSpareLines = 16;
    static constexpr size_t MaxLines(size_t textBytes) { return textBytes / kSmallestRowBytes + kSpareLines; }
    static constexpr size_t MaxCells(size_t textBytes) { return textBytes / kSmallestCellBytes + 2 * kSpareLines; }
};

}  // namespace g::txt
