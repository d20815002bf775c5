// Splits a text into lines and into runs of one direction and one font, in visual order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The font files the engine knows. Latin, Cyrillic, Greek, Hebrew and Arabic come from
// the Sans faces; Chinese, kana and Hangul from the CJK face, whatever face was asked.
enum class FontFace { Sans, SansBold, Mono, Cjk };

enum class TextScript { Common, Latin, Greek, Cyrillic, Hebrew, Arabic, Han, Hiragana, Katakana, Hangul };

// One piece of a line that the font back end can shape in one call: a single direction,
// a single font and a single script. `text` is in logical order; a right-to-left run is
// shaped right to left by the back end.
struct TextRun {
    std::string text;
    bool rightToLeft = false;
    FontFace face = FontFace::Sans;
    TextScript script = TextScript::Latin;
    bool operator==(const TextRun&) const = default;
};

struct TextLine {
    std::vector<TextRun> runs;  // visual order, left to right
    bool rightToLeft = false;   // the paragraph direction of the line
};

class TextItemizer {
public:
    // One line per '\n' (a trailing one gives an empty last line); carriage returns are
    // dropped and tabs become spaces. Each line's direction comes from its first strong
    // letter (right to left for Arabic or Hebrew), numbers and Latin inside Arabic keep
    // left-to-right order, as the Unicode bidirectional algorithm says.
    static std::vector<TextLine> Itemize(std::string_view utf8, FontFace face = FontFace::Sans);

    static TextScript ScriptOf(char32_t c);
    // The four-letter script tag the shaper takes ("Latn", "Arab", "Hani", ...).
    static const char* ScriptTag(TextScript s);
    // True for scripts drawn from the CJK face, and for CJK punctuation.
    static bool NeedsCjkFace(char32_t c);

private:
    static TextLine ItemizeLine(const std::u32string& line, FontFace face);
};

}  // namespace eng
