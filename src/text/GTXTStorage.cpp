// The text-table reader: unscramble, inflate, cut into lines and cells, fill the rows.
#include "text/GTXTStorage.h"

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "text/GCompressUtil.h"
#include "text/GTXTScramble.h"

namespace g::txt {
namespace {

// Refused lines logged one by one; the rest are counted, so a table of millions of bad
// lines cannot flood the log.
constexpr size_t kLoggedBadLines = 10;

// Each separator ends a piece, empty ones included, so "a\t\tb" gives three cells and later cells
// keep their column. Empty text gives one empty piece, and text ending in the separator gives an
// empty last piece.
std::vector<std::string> Split(std::string_view text, char sep) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(sep, start);
        pieces.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

// Length of the well-formed UTF-8 sequence at `i`, or 0 when it is not one.
size_t Utf8SequenceAt(const std::vector<std::uint8_t>& s, size_t i) {
    std::uint8_t c = s[i];
    if (c < 0x80) return 1;
    // The lead byte alone fixes the length. 0x80..0xC1 and 0xF5..0xFF start no sequence and get 0.
    size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    // Must come before the continuation bytes are read, since a sequence cut off by the end of the
    // data would index past it.
    if (len == 0 || i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k)
        if ((s[i + k] & 0xC0) != 0x80) return 0;
    std::uint8_t c1 = s[i + 1];
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) || (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F))
        return 0;
    return len;
}

// Decodes as UTF-8 would: each malformed byte becomes U+FFFD, so a damaged table cannot
// hand broken text to the renderer. Answers how many bytes were replaced.
size_t DecodeUtf8(const std::vector<std::uint8_t>& raw, std::string& text) {
    text.clear();
    text.reserve(raw.size());
    size_t replaced = 0;
    for (size_t i = 0; i < raw.size();) {
        size_t len = Utf8SequenceAt(raw, i);
        if (len == 0) {
            text += "\xEF\xBF\xBD";
            ++replaced;
            // Steps one byte, not the length the lead byte promised, so good text right after the
            // damage survives: E2 82 41 becomes two U+FFFD and "A", and the answer is 2.
            ++i;
        } else {
            text.append(reinterpret_cast<const char*>(raw.data() + i), len);
            i += len;
        }
    }
    return replaced;
}

}  // namespace

bool GTXTStorage::ReadTXT(std::span<const std::uint8_t> fileData, GTXTStorage& storage, const GTXT& gtxt,
                          const ReadRowExecuter& executer, std::string_view sourceName) {
    const std::string name(sourceName);
    // At least 2 + 20 = 22 bytes, which also makes the two key reads below valid.
    if (fileData.size() < GTXTScramble::kHeadBytes + kMinGzipBytes) {
        eng::Log::Error("Text table " + name + " refused: " + std::to_string(fileData.size()) +
                        " bytes, too short for the scramble bytes and a gzip stream");
        return false;
    }
    const auto k0 = static_cast<std::int8_t>(fileData[0]);
    const auto k1 = static_cast<std::int8_t>(fileData[1]);
    // A copy, because Apply works in place and the caller's bytes are const.
    std::vector<std::uint8_t> p(fileData.begin() + GTXTScramble::kHeadBytes, fileData.end());
    // XOR with the same k0 and k1 undoes what Pack did. It has to happen before inflating, as the
    // scrambled words cover the start of the gzip header and the end of its trailer.
    GTXTScramble::Apply(p, k0, k1);
    auto raw = utils::GCompressUtil::DecompressBytes(p);
    if (!raw) {
        eng::Log::Error("Text table " + name + " refused: its stream does not inflate");
        return false;
    }
    std::string text;
    if (size_t bad = DecodeUtf8(*raw, text))
        eng::Log::Warning("Text table " + name + ": " + std::to_string(bad) + " bytes are not UTF-8, replaced");

    std::vector<std::string> lines = Split(text, '\n');
    std::vector<std::string> fieldsName;
    std::vector<std::unique_ptr<GTXT>> dataList;
    size_t refused = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Skips just the empty piece after a final newline. An empty line in the middle still
        // reaches the executer as one empty cell. Empty text stops here at once, and the table
        // then completes with no rows.
        if (lines[i].empty() && i + 1 == lines.size()) break;
        std::vector<std::string> cells = Split(lines[i], '\t');
        if (i == 0) {
            fieldsName = std::move(cells);
            continue;
        }
        // A fresh clone for each line, so values from one line cannot leak into the next; a
        // refused line's clone is destroyed with `row`.
        std::unique_ptr<GTXT> row = gtxt.Clone();
        // An empty executer refuses every data line.
        if (executer && executer(*row, fieldsName, cells)) {
            dataList.push_back(std::move(row));
        } else if (++refused <= kLoggedBadLines) {
            eng::Log::Error("Text table " + name + ": line " + std::to_string(i + 1) + " refused (" +
                            std::to_string(cells.size()) + " cells): " + lines[i]);
        }
    }
    // With 13 refused lines, ten are logged above and this adds "3 more lines refused, 13 in all".
    if (refused > kLoggedBadLines)
        eng::Log::Error("Text table " + name + ": " + std::to_string(refused - kLoggedBadLines) +
                        " more lines refused, " + std::to_string(refused) + " in all");
    // Refused lines do not fail the table: the storage takes ownership of the rows that remain,
    // even if there are none.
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
