// Build-time packer: turns a tab-separated UTF-8 text table into a scrambled gzip ".xtxt" table.
//
//   xtxtpack SOURCE.tsv TABLE.xtxt
//
// The first line is the header; every later line needs an id and a text (two cells at
// least). CR LF line ends become LF, blank lines are dropped, a repeated id is a warning
// (the game keeps the first). A malformed source fails the build instead of shipping a
// table whose rows the game would refuse.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "text/GTXTScramble.h"

namespace {

// Fixed so that every build writes the same bytes; one below and one above 0x80, so
// both forms of the scramble are exercised by every table.
constexpr std::int8_t kHeadKey = 0x3C;
constexpr std::int8_t kTailKey = static_cast<std::int8_t>(0xC3);

bool ValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        auto c1 = static_cast<unsigned char>(len > 1 ? s[i + 1] : 0);
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) || (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F))
            return false;
        i += len;
    }
    return true;
}

// The table's text with LF line ends and a final LF, or nothing after reporting why.
bool Normalise(const std::string& source, const std::string& name, std::string& text) {
    std::string body = source.starts_with("\xEF\xBB\xBF") ? source.substr(3) : source;
    if (!ValidUtf8(body)) {
        std::fprintf(stderr, "%s: not UTF-8 text\n", name.c_str());
        return false;
    }
    std::vector<std::string> lines;
    for (size_t start = 0; start < body.size();) {
        size_t end = body.find('\n', start);
        if (end == std::string::npos) end = body.size();
        std::string line = body.substr(start, end - start);
        if (line.ends_with('\r')) line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    if (lines.empty()) {
        std::fprintf(stderr, "%s: empty, a table needs its header line\n", name.c_str());
        return false;
    }
    bool ok = true;
    std::set<std::string> ids;
    text = lines[0] + '\n';
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            std::fprintf(stderr, "%s:%zu: a row needs an id, a tab and its text\n", name.c_str(), i + 1);
            ok = false;
            continue;
        }
        if (!ids.insert(line.substr(0, tab)).second)
            std::fprintf(stderr, "%s:%zu: warning: repeated id \"%s\", the first one is kept\n", name.c_str(), i + 1,
                         line.substr(0, tab).c_str());
        text += line + '\n';
    }
    return ok;
}

bool WriteAtomically(const std::filesystem::path& out, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
    std::filesystem::path tmp = out;
    tmp += ".tmp";
    {
        std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file.flush()) return false;
    }
    std::filesystem::rename(tmp, out, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCE.tsv TABLE.xtxt\n", argv[0]);
        return 2;
    }
    const std::string sourcePath = argv[1];
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", sourcePath.c_str());
        return 1;
    }
    std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string text;
    if (!Normalise(source, sourcePath, text)) return 1;
    auto table = g::txt::GTXTScramble::Pack(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), kHeadKey, kTailKey);
    if (!table) return 1;
    if (!WriteAtomically(argv[2], *table)) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
