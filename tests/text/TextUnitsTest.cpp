// UTF-16 unit counts and whole-character cuts over UTF-8 texts, bad bytes included.
#include <gtest/gtest.h>

#include "text/TextUnits.h"

namespace {

// Checks how UTF-8 strings are measured and cut in UTF-16 units. A cut that would split a
// character stops before it, and a byte that starts no character counts as one unit and becomes
// U+FFFD, the bytes EF BF BD, in Valid.
const std::string kEmoji = "\xF0\x9F\x98\x80";  // beyond the basic plane: a pair
const std::string kZhe = "\xD0\x96";            // Cyrillic, one unit

TEST(TextUnits, CountsPairsAsTwoAndEveryOtherCharacterAsOne) {
    struct Case {
        std::string text;
        std::size_t units;
    } cases[] = {{"", 0}, {"abc", 3}, {kZhe + kZhe, 2}, {kEmoji, 2}, {"a" + kEmoji + "b", 4},
                 {"\xE4\xB8\xAD", 1}, {"\xFF", 1}, {"\xF0\x9F\x98", 3} /* cut short: three stray bytes */};
    for (const Case& c : cases) EXPECT_EQ(TextUnits::Count(c.text), c.units) << c.text;
}

TEST(TextUnits, CutsKeepWholeCharacters) {
    EXPECT_EQ(TextUnits::Cut("abcdef", 4), "abcd");
    // Three letters and a pair make five units, so a limit of four leaves only three.
    EXPECT_EQ(TextUnits::Cut("abc" + kEmoji, 4), "abc") << "half a pair is dropped";
    EXPECT_EQ(TextUnits::Cut("abc" + kEmoji, 5), "abc" + kEmoji);
    EXPECT_EQ(TextUnits::Cut(kZhe + kZhe + kZhe, 2), kZhe + kZhe);
    EXPECT_EQ(TextUnits::DropLast("a" + kEmoji), "a");
    EXPECT_EQ(TextUnits::DropLast(kZhe), "");
    EXPECT_EQ(TextUnits::DropLast(""), "");
}

TEST(TextUnits, ValidReplacesBytesThatStartNoCharacter) {
    EXPECT_EQ(TextUnits::Valid("ok " + kZhe + kEmoji), "ok " + kZhe + kEmoji);
    // The literal is split before b because b is a hex digit and would otherwise be read as part
    // of the escape.
    EXPECT_EQ(TextUnits::Valid("a\xC0\xAF" "b"), "a\xEF\xBF\xBD\xEF\xBF\xBD" "b") << "an overlong form";
    EXPECT_EQ(TextUnits::Valid("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD") << "a lone surrogate";
    EXPECT_EQ(TextUnits::Valid("x\xE4\xB8"), "x\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
