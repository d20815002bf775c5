// Bidirectional levels from fribidi, then runs by level and font, reordered for display.
#include "engine/render/text/TextItemizer.h"

#include <fribidi.h>

#include <algorithm>

#include "engine/render/text/Utf8.h"

namespace eng {
namespace {

struct Range {
    char32_t lo, hi;
    TextScript script;
};

// Blocks of the scripts the game's nine languages use; everything else is Common
// (digits, punctuation, spaces, symbols) and takes the script of its neighbours.
constexpr Range kScripts[] = {
    {0x0041, 0x005A, TextScript::Latin},    {0x0061, 0x007A, TextScript::Latin},
    {0x00AA, 0x00AA, TextScript::Latin},    {0x00BA, 0x00BA, TextScript::Latin},
    {0x00C0, 0x00D6, TextScript::Latin},    {0x00D8, 0x00F6, TextScript::Latin},
    {0x00F8, 0x024F, TextScript::Latin},    {0x1E00, 0x1EFF, TextScript::Latin},
    {0x0370, 0x03FF, TextScript::Greek},    {0x1F00, 0x1FFF, TextScript::Greek},
    {0x0400, 0x052F, TextScript::Cyrillic}, {0x2DE0, 0x2DFF, TextScript::Cyrillic},
    {0xA640, 0xA69F, TextScript::Cyrillic}, {0x0590, 0x05FF, TextScript::Hebrew},
    {0xFB1D, 0xFB4F, TextScript::Hebrew},   {0x0600, 0x06FF, TextScript::Arabic},
    {0x0750, 0x077F, TextScript::Arabic},   {0x08A0, 0x08FF, TextScript::Arabic},
    {0xFB50, 0xFDFF, TextScript::Arabic},   {0xFE70, 0xFEFF, TextScript::Arabic},
    {0x1100, 0x11FF, TextScript::Hangul},   {0x2E80, 0x2FDF, TextScript::Han},
    {0x3005, 0x3007, TextScript::Han},      {0x3021, 0x3029, TextScript::Han},
    {0x3040, 0x309F, TextScript::Hiragana}, {0x30A0, 0x30FF, TextScript::Katakana},
    {0x3130, 0x318F, TextScript::Hangul},   {0x31F0, 0x31FF, TextScript::Katakana},
    {0x3400, 0x4DBF, TextScript::Han},      {0x4E00, 0x9FFF, TextScript::Han},
    {0xA960, 0xA97F, TextScript::Hangul},   {0xAC00, 0xD7FF, TextScript::Hangul},
    {0xF900, 0xFAFF, TextScript::Han},      {0xFF66, 0xFF9F, TextScript::Katakana},
    {0xFFA0, 0xFFDC, TextScript::Hangul},   {0x20000, 0x3FFFF, TextScript::Han},
};

bool IsCjkScript(TextScript s) {
    return s == TextScript::Han || s == TextScript::Hiragana || s == TextScript::Katakana ||
           s == TextScript::Hangul;
}

// A character's place in the text while runs are formed.
struct CharInfo {
    FriBidiLevel level;
    bool cjk;
    bool strongFace;  // its face is fixed by its own script, not by its neighbours
    TextScript script;
};

// A run in logical order with its embedding level, before reordering.
struct Span {
    FriBidiLevel level;
    TextRun run;
};

// Embedding levels by the Unicode bidirectional algorithm; `rtl` gets the paragraph's
// direction, taken from its first strong letter.
std::vector<FriBidiLevel> BidiLevels(const std::u32string& line, bool& rtl) {
    const auto n = static_cast<FriBidiStrIndex>(line.size());
    std::vector<FriBidiChar> chars(line.begin(), line.end());
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n, 0);
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    FriBidiParType base = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0)
        std::fill(levels.begin(), levels.end(), 0);  // out of memory: show it left to right
    rtl = FRIBIDI_IS_RTL(base);
    return levels;
}

// Characters with no script of their own take the face of the character before them
// in the same level, or of the next strong one when they lead.
std::vector<CharInfo> ResolveFaces(const std::u32string& line, const std::vector<FriBidiLevel>& levels) {
    const size_t n = line.size();
    std::vector<CharInfo> info(n);
    for (size_t i = 0; i < n; ++i) {
        TextScript s = TextItemizer::ScriptOf(line[i]);
        bool cjk = TextItemizer::NeedsCjkFace(line[i]);
        info[i] = {levels[i], cjk, s != TextScript::Common || cjk, s};
    }
    for (size_t i = 0; i < n; ++i) {
        if (info[i].strongFace) continue;
        if (i > 0 && info[i - 1].level == info[i].level) {
            info[i].cjk = info[i - 1].cjk;
            continue;
        }
        for (size_t k = i + 1; k < n && info[k].level == info[i].level; ++k)
            if (info[k].strongFace) {
                info[i].cjk = info[k].cjk;
                break;
            }
    }
    return info;
}

// Cuts the line where the level or the face changes.
std::vector<Span> FormSpans(const std::u32string& line, const std::vector<CharInfo>& info, FontFace face) {
    std::vector<Span> spans;
    for (size_t i = 0; i < line.size();) {
        size_t j = i + 1;
        while (j < line.size() && info[j].level == info[i].level && info[j].cjk == info[i].cjk) ++j;
        Span sp{info[i].level, {}};
        sp.run.rightToLeft = (info[i].level & 1) != 0;
        sp.run.face = info[i].cjk ? FontFace::Cjk : face;
        sp.run.script = TextScript::Common;
        for (size_t k = i; k < j && sp.run.script == TextScript::Common; ++k) sp.run.script = info[k].script;
        sp.run.text = Utf8::Encode(std::u32string_view(line).substr(i, j - i));
        spans.push_back(std::move(sp));
        i = j;
    }
    return spans;
}

// Runs of only digits and punctuation take the script of a neighbour (Arabic numbers
// inside Arabic shape as Arabic), else the default of their face.
void ResolveCommonScripts(std::vector<Span>& spans) {
    for (size_t i = 0; i < spans.size(); ++i) {
        if (spans[i].run.script != TextScript::Common) continue;
        const bool cjkFace = spans[i].run.face == FontFace::Cjk;
        TextScript s = TextScript::Common;
        for (size_t k = i; k-- > 0 && s == TextScript::Common;) s = spans[k].run.script;
        for (size_t k = i + 1; k < spans.size() && s == TextScript::Common; ++k) s = spans[k].run.script;
        if (s == TextScript::Common || IsCjkScript(s) != cjkFace) s = cjkFace ? TextScript::Han : TextScript::Latin;
        spans[i].run.script = s;
    }
}

// Rule L2: from the highest level down to the lowest odd one, reverse every stretch of
// runs at that level or above.
void ReorderVisually(std::vector<Span>& spans) {
    int maxLevel = 0, minOdd = 255;
    for (const Span& s : spans) {
        maxLevel = std::max(maxLevel, static_cast<int>(s.level));
        if (s.level & 1) minOdd = std::min(minOdd, static_cast<int>(s.level));
    }
    for (int level = maxLevel; level >= minOdd && level > 0; --level)
        for (size_t i = 0; i < spans.size();) {
            if (spans[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < spans.size() && spans[j].level >= level) ++j;
            std::reverse(spans.begin() + static_cast<long>(i), spans.begin() + static_cast<long>(j));
            i = j;
        }
}

}  // namespace

TextScript TextItemizer::ScriptOf(char32_t c) {
    for (const Range& r : kScripts)
        if (c >= r.lo && c <= r.hi) return r.script;
    return TextScript::Common;
}

bool TextItemizer::NeedsCjkFace(char32_t c) {
    if (IsCjkScript(ScriptOf(c))) return true;
    // CJK punctuation, enclosed and compatibility forms, full-width forms: the Sans
    // faces lack them.
    return (c >= 0x3000 && c <= 0x303F) || (c >= 0x3200 && c <= 0x33FF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF65);
}

const char* TextItemizer::ScriptTag(TextScript s) {
    switch (s) {
        case TextScript::Common: return "Zyyy";
        case TextScript::Latin: return "Latn";
        case TextScript::Greek: return "Grek";
        case TextScript::Cyrillic: return "Cyrl";
        case TextScript::Hebrew: return "Hebr";
        case TextScript::Arabic: return "Arab";
        case TextScript::Han: return "Hani";
        case TextScript::Hiragana: return "Hira";
        case TextScript::Katakana: return "Kana";
        case TextScript::Hangul: return "Hang";
    }
    return "Zyyy";
}

std::vector<TextLine> TextItemizer::Itemize(std::string_view utf8, FontFace face) {
    std::vector<TextLine> lines;
    std::u32string line;
    for (char32_t c : Utf8::Decode(utf8)) {
        if (c == U'\n') {
            lines.push_back(ItemizeLine(line, face));
            line.clear();
        } else if (c == U'\t') {
            line.push_back(U' ');
        } else if (c != U'\r') {
            line.push_back(c);
        }
    }
    lines.push_back(ItemizeLine(line, face));
    return lines;
}

TextLine TextItemizer::ItemizeLine(const std::u32string& line, FontFace face) {
    TextLine out;
    if (line.empty()) return out;
    std::vector<FriBidiLevel> levels = BidiLevels(line, out.rightToLeft);
    std::vector<Span> spans = FormSpans(line, ResolveFaces(line, levels), face);
    ResolveCommonScripts(spans);
    ReorderVisually(spans);
    for (Span& s : spans) out.runs.push_back(std::move(s.run));
    return out;
}

}  // namespace eng
