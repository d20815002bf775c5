// The text-table reader: unscramble, inflate, cut into lines and cells, fill the rows.
#include "text/GTXTStorage.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Utf8Check.h"
#include "text/GCompressUtil.h"
#include "text/GTXTScramble.h"

namespace g::txt {
namespace {

// Refused lines logged one by one; the rest are counted, so a table of millions of bad
// lines cannot flood the log.
constexpr size_t kLoggedBadLines = 10;

// Logged refused lines are cut here: a line of a damaged table can be megabytes long.
constexpr size_t kLoggedLineBytes = 120;

// The cells of one line, into `cells` (its capacity is kept from line to line).
void SplitCells(std::string_view line, std::vector<std::string>& cells) {
    cells.clear();
    cells.reserve(static_cast<size_t>(std::count(line.begin(), line.end(), '\t')) + 1);
    size_t start = 0;
    for (;;) {
        size_t end = line.find('\t', start);
        cells.emplace_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}

// Decodes as UTF-8 would: each malformed byte becomes U+FFFD, so a damaged table cannot
// hand broken text to the renderer. Answers how many bytes were replaced.
size_t DecodeUtf8(const std::vector<std::uint8_t>& raw, std::string& text) {
    const std::string_view bytes(reinterpret_cast<const char*>(raw.data()), raw.size());
    // Counted first so that the text is allocated once, at its size: growing it by
    // doubling could hold twice a large damaged table.
    size_t malformed = 0;
    for (size_t i = 0; i < bytes.size();) {
        const size_t len = eng::Utf8Check::SequenceAt(bytes, i);
        malformed += len == 0;
        i += len == 0 ? 1 : len;
    }
    text.clear();
    text.reserve(raw.size() + 2 * malformed);
    size_t replaced = 0;
    for (size_t i = 0; i < bytes.size();) {
        size_t len = eng::Utf8Check::SequenceAt(bytes, i);
        if (len == 0) {
            text += "\xEF\xBF\xBD";
            ++replaced;
            ++i;
        } else {
            text.append(bytes.substr(i, len));
            i += len;
        }
    }
    return replaced;
}

// The start of a line for the log, cut before a whole UTF-8 sequence.
std::string LoggedLine(std::string_view line) {
    if (line.size() <= kLoggedLineBytes) return std::string(line);
    size_t cut = 0;
    while (cut < kLoggedLineBytes) {
        size_t len = eng::Utf8Check::SequenceAt(line, cut);
        if (len == 0 || cut + len > kLoggedLineBytes) break;
        cut += len;
    }
    return std::string(line.substr(0, cut)) + "\xE2\x80\xA6";
}

}  // namespace

bool GTXTStorage::ReadTXT(std::span<const std::uint8_t> fileData, GTXTStorage& storage, const GTXT& gtxt,
                          const ReadRowExecuter& executer, std::string_view sourceName) {
    const std::string name(sourceName);
    if (fileData.size() < GTXTScramble::kHeadBytes + kMinGzipBytes) {
        eng::Log::Error("Text table " + name + " refused: " + std::to_string(fileData.size()) +
                        " bytes, too short for the scramble bytes and a gzip stream");
        return false;
    }
    const auto k0 = static_cast<std::int8_t>(fileData[0]);
    const auto k1 = static_cast<std::int8_t>(fileData[1]);
    std::vector<std::uint8_t> p(fileData.begin() + GTXTScramble::kHeadBytes, fileData.end());
    GTXTScramble::Apply(p, k0, k1);
    auto raw = utils::GCompressUtil::DecompressBytes(p);
    if (!raw) {
        eng::Log::Error("Text table " + name + " refused: its stream does not inflate");
        return false;
    }
    p = {};
    // Line feeds and tabs are the same bytes before and after the UTF-8 repair.
    const size_t lineCount = static_cast<size_t>(std::count(raw->begin(), raw->end(), '\n')) + 1;
    const size_t cellCount = lineCount + static_cast<size_t>(std::count(raw->begin(), raw->end(), '\t'));
    if (lineCount > MaxLines(raw->size()) || cellCount > MaxCells(raw->size())) {
        eng::Log::Error("Text table " + name + " refused: " + std::to_string(lineCount) + " lines and " +
                        std::to_string(cellCount) + " cells in " + std::to_string(raw->size()) +
                        " bytes, more than its text can hold in sensible rows");
        return false;
    }
    std::string text;
    if (size_t bad = DecodeUtf8(*raw, text))
        eng::Log::Warning("Text table " + name + ": " + std::to_string(bad) + " bytes are not UTF-8, replaced");
    raw.reset();

    std::vector<std::string> fieldsName;
    std::vector<std::string> cells;
    std::vector<std::unique_ptr<GTXT>> dataList;
    dataList.reserve(lineCount - 1);
    size_t refused = 0;
    size_t start = 0;
    for (size_t i = 0; start <= text.size(); ++i) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = std::string_view(text).substr(start, end - start);
        start = end + 1;
        if (line.empty() && end == text.size()) break;
        SplitCells(line, cells);
        if (i == 0) {
            fieldsName = std::move(cells);
            cells = {};
            continue;
        }
        std::unique_ptr<GTXT> row = gtxt.Clone();
        if (executer && executer(*row, fieldsName, cells)) {
            dataList.push_back(std::move(row));
        } else if (++refused <= kLoggedBadLines) {
            eng::Log::Error("Text table " + name + ": line " + std::to_string(i + 1) + " refused (" +
                            std::to_string(cells.size()) + " cells): " + LoggedLine(line));
        }
    }
    if (refused > kLoggedBadLines)
        eng::Log::Error("Text table " + name + ": " + std::to_string(refused - kLoggedBadLines) +
                        " more lines refused, " + std::to_string(refused) + " in all");
    storage.TxtComplete(std::move(dataList));
    return true;
}

bool GTXTStorage::ReadTXT(const std::string& path, GTXTStorage& storage, const GTXT& gtxt,
                          const ReadRowExecuter& executer) {
    // Binary mode keeps the platform from translating line-end bytes inside the compressed stream.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        eng::Log::Error("Text table " + path + " refused: the file cannot be opened");
        return false;
    }
    std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        eng::Log::Error("Text table " + path + " refused: the file cannot be read");
        return false;
    }
    in.close();
    // The span refers to `data`, which lives until this call returns; the path serves as the name
    // in log lines.
    return ReadTXT(data, storage, gtxt, executer, path);
}

}  // namespace g::txt
