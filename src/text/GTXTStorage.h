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
    // A table that cannot be read (too short, does not inflate) is logged and refused:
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
};

}  // namespace g::txt
