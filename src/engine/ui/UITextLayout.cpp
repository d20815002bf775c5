// Greedy line breaking with the installed text metrics.
#include "engine/ui/UITextLayout.h"

#include <vector>

#include "engine/render/text/Utf8.h"
#include "engine/ui/UITextMetrics.h"

namespace eng {
namespace {

// Pieces a line may break between: words with their leading space, and single CJK
// characters.
std::vector<std::u32string> Pieces(const std::u32string& line) {
    std::vector<std::u32string> out;
    std::u32string cur;
    for (char32_t c : line) {
        bool cjk = TextItemizer::NeedsCjkFace(c);
        // A space or a CJK character closes the piece before it, except a lone space, which stays
        // with what follows: "go 中文 on" gives "go", " 中", "文" and " on".
        if ((c == U' ' || cjk) && !cur.empty() && cur != U" ") {
            out.push_back(cur);
            cur.clear();
        }
        cur += c;
        if (cjk) {
            out.push_back(cur);
            cur.clear();
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

std::string WrapLine(const std::u32string& line, FontFace face, float size, float width) {
    const UITextMetrics& m = UITextMetrics::Get();
    std::u32string out, current;
    for (const std::u32string& piece : Pieces(line)) {
        std::u32string candidate = current + piece;
        // The joined text is measured as a whole. An empty line takes its piece unmeasured, so one
        // that is too wide stays whole instead of adding an empty line.
        if (!current.empty() && m.LineWidth(Utf8::Encode(candidate), face, size) > width) {
            out += current;
            out += U'\n';
            // The break replaces one leading space. Pieces are not empty, so there is a first
            // character to read.
            current = piece[0] == U' ' ? piece.substr(1) : piece;
        } else {
            current = std::move(candidate);
        }
    }
    out += current;
    return Utf8::Encode(out);
}

}  // namespace

std::string UITextLayout::Wrap(std::string_view text, FontFace face, float size, float width) {
    std::u32string all = Utf8::Decode(text);
    std::string out;
    size_t start = 0;
    // The <= lets the position just past the end count as a last, empty line, so "a\n" keeps its
    // break.
    while (start <= all.size()) {
        size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        if (start > 0) out += '\n';
        out += WrapLine(all.substr(start, end - start), face, size, width);
        start = end + 1;
    }
    return out;
}

}  // namespace eng
