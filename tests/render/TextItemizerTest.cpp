// Splitting texts into lines and runs: direction, font face, script and visual order.
#include <gtest/gtest.h>

#include "engine/render/text/TextItemizer.h"
#include "engine/render/text/Utf8.h"

using namespace eng;

namespace {

// Texts go through TextItemizer::Itemize, and the lines and runs that come back are compared whole
// with runs built by the small helpers below; Describe words the failures. Runs are listed from
// left to right as seen on screen, so a right-to-left line starts with the run read last. The Utf8
// test checks the decoder by itself, down to how many replacement characters damaged bytes give.
struct RunCase {
    const char* name;
    const char* text;
    bool lineRtl;
    std::vector<TextRun> runs;  // visual order
};

TextRun L(const char* t, TextScript s = TextScript::Latin) { return {t, false, FontFace::Sans, s}; }
TextRun R(const char* t) { return {t, true, FontFace::Sans, TextScript::Arabic}; }
TextRun C(const char* t, TextScript s) { return {t, false, FontFace::Cjk, s}; }

// The text inside a run stays in reading order even when the run is right to left; only the order
// of the runs is visual.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs)
        out += std::string("[") + r.text + (r.rightToLeft ? " rtl " : " ltr ") +
               TextItemizer::ScriptTag(r.script) + (r.face == FontFace::Cjk ? " cjk]" : " sans]");
    return out;
}

}  // namespace

TEST(TextItemizer, SplitsRunsByDirectionFaceAndScript) {
    // Spaces between runs of opposite direction go with the line's direction: the Latin runs keep
    // them in "arabic in latin", the Arabic runs in "latin in arabic". Digits take the face and
    // script of neighbouring text, and Latin when there is none.
    const RunCase cases[] = {
        {"latin", "Hello, world!", false, {L("Hello, world!")}},
        {"cyrillic", "Привет, мир", false, {L("Привет, мир", TextScript::Cyrillic)}},
        {"chinese", "你好世界", false, {C("你好世界", TextScript::Han)}},
        {"japanese kana", "ゲームオーバー", false, {C("ゲームオーバー", TextScript::Katakana)}},
        {"korean with number", "레벨 5", false, {C("레벨 5", TextScript::Hangul)}},
        {"arabic", "مرحبا", true, {R("مرحبا")}},
        // Numbers inside Arabic stay left to right and go to the left of the word
        // that precedes them in reading order.
        {"arabic then number", "مستوى 12", true, {{"12", false, FontFace::Sans, TextScript::Arabic}, R("مستوى ")}},
        {"arabic in latin", "abc ابت def", false, {L("abc "), R("ابت"), L(" def")}},
        {"latin in arabic", "ابت abc ثجح", true, {R(" ثجح"), L("abc"), R("ابت ")}},
        {"latin then chinese", "Level 第3关", false, {L("Level "), C("第3关", TextScript::Han)}},
        {"leading digits take the next face", "12 你好", false, {C("12 你好", TextScript::Han)}},
        {"cjk punctuation", "好。", false, {C("好。", TextScript::Han)}},
        {"digits only", "+150$", false, {L("+150$")}},
        {"damaged byte", "a\xFF" "b", false, {L("a\xEF\xBF\xBD" "b")}},
    };
    for (const RunCase& c : cases) {
        auto lines = TextItemizer::Itemize(c.text);
        // Stops the test here, since lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0].rightToLeft, c.lineRtl) << c.name;
        EXPECT_EQ(lines[0].runs, c.runs) << c.name << ": got " << Describe(lines[0].runs) << ", want "
                                         << Describe(c.runs);
    }
}

TEST(TextItemizer, LinesSplitAtNewlinesEachWithItsOwnDirection) {
    // "\r\n" is one break and leaves no "\r" in the run, the tab becomes a space, and the final
    // newline opens a fourth, empty line.
    auto lines = TextItemizer::Itemize("one\r\nاثنان\n\tthree\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].runs, std::vector<TextRun>{L("one")});
    EXPECT_FALSE(lines[0].rightToLeft);
    EXPECT_TRUE(lines[1].rightToLeft);
    EXPECT_EQ(lines[2].runs, std::vector<TextRun>{L(" three")});
    EXPECT_TRUE(lines[3].runs.empty());
    // Empty text still gives one line, without runs.
    EXPECT_TRUE(TextItemizer::Itemize("").at(0).runs.empty());
}

TEST(TextItemizer, TheAskedFaceIsKeptForNonCjkRuns) {
    // The asked face applies to the Latin run only; Han characters go to the Cjk face regardless.
    auto lines = TextItemizer::Itemize("Bold 粗体", FontFace::SansBold);
    ASSERT_EQ(lines[0].runs.size(), 2u);
    EXPECT_EQ(lines[0].runs[0].face, FontFace::SansBold);
    EXPECT_EQ(lines[0].runs[1].face, FontFace::Cjk);
}

TEST(Utf8, DecodesValidTextAndReplacesDamage) {
    struct Case {
        std::string bytes;
        std::u32string codes;
    };
    // Each damaged sequence here gives one U+FFFD, however many bytes it has, and decoding resumes
    // at the next good character. Literals such as "\x80" "A" are split because a hex escape would
    // otherwise take the A as another digit.
    const Case cases[] = {
        {"A", U"A"},
        {"\xD0\x96", U"\u0416"},
        {"\xE4\xBD\xA0", U"\u4F60"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xC0\xAF", U"\uFFFD"},              // overlong slash
        {"\xED\xA0\x80", U"\uFFFD"},          // surrogate
        {"\x80" "A", U"\uFFFDA"},             // stray continuation byte
        {"\xE4\xBD" "A", U"\uFFFDA"},         // truncated, then resumes
        {"\xE4\xBD", U"\uFFFD"},              // truncated at the end
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8::Decode(c.bytes), c.codes) << c.bytes;
    EXPECT_EQ(Utf8::Encode(U"Aж你\U0001F600"), "Aж你\xF0\x9F\x98\x80");
    // The emoji lies above U+FFFF and counts as two UTF-16 units, the two letters as one each: 1 +
    // 1 + 2 = 4.
    EXPECT_EQ(Utf8::Utf16Length("Aж\xF0\x9F\x98\x80"), 4u);
}
