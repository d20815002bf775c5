// The name rule the boards and the name entry share: every kind of refused name, and the
// names beside them that must still pass.
#include <gtest/gtest.h>

#include "util/PlayerName.h"

namespace {

using g::utils::CheckPlayerName;

// Each row pairs a refused name with words its reason must contain, so a name turned down on the
// wrong ground fails too. A lone Hangul filler must be reported as invisible, not as only spaces,
// and so must a variation selector with just a space before it.
TEST(PlayerName, NamesOthersWouldNotSeeAsWrittenAreRefused) {
    struct Case {
        const char* what;
        // The NUL row passes a length of 3 because construction from the bare literal would stop
        // at the NUL and leave just "a".
        std::string name;
        const char* why;  // a part of the reason
    } refused[] = {
        {"zero-width space", "a\u200Bb", "invisible"},
        {"zero-width non-joiner", "a\u200Cb", "invisible"},
        {"zero-width joiner", "a\u200Db", "invisible"},
        {"word joiner", "a\u2060b", "invisible"},
        {"invisible times", "a\u2062b", "invisible"},
        {"soft hyphen", "a\u00ADb", "invisible"},
        {"combining grapheme joiner", "a\u034Fb", "invisible"},
        {"Hangul filler", "\u3164", "invisible"},
        {"halfwidth Hangul filler", "a\uFFA0", "invisible"},
        {"Mongolian vowel separator", "a\u180Eb", "invisible"},
        {"a tag character", "a\U000E0041", "invisible"},
        {"a variation selector alone", "\uFE0F", "invisible"},
        {"a variation selector after a space", "a \uFE0F", "invisible"},
        {"left-to-right mark", "a\u200E", "bidirectional"},
        {"right-to-left mark", "\u200Fa", "bidirectional"},
        {"Arabic letter mark", "a\u061C", "bidirectional"},
        {"left-to-right embedding", "\u202Aab", "bidirectional"},
        {"right-to-left embedding", "\u202Bab", "bidirectional"},
        {"pop directional formatting", "ab\u202C", "bidirectional"},
        {"left-to-right override", "\u202Dab", "bidirectional"},
        {"right-to-left override", "\u202Eab", "bidirectional"},
        {"left-to-right isolate", "\u2066ab", "bidirectional"},
        {"right-to-left isolate", "\u2067ab", "bidirectional"},
        {"first strong isolate", "\u2068ab", "bidirectional"},
        {"pop directional isolate", "ab\u2069", "bidirectional"},
        {"byte-order mark first", "\uFEFFab", "byte-order mark"},
        {"byte-order mark inside", "a\uFEFFb", "byte-order mark"},
        {"U+FFFE", "a\xEF\xBF\xBE", "noncharacter"},
        {"U+FFFF", "a\xEF\xBF\xBF", "noncharacter"},
        {"U+FDD0", "a\xEF\xB7\x90", "noncharacter"},
        {"U+FDEF", "a\xEF\xB7\xAF", "noncharacter"},
        {"U+1FFFF", "a\xF0\x9F\xBF\xBF", "noncharacter"},
        {"U+10FFFE", "a\xF4\x8F\xBF\xBE", "noncharacter"},
        {"one space", " ", "only spaces"},
        {"three spaces", "   ", "only spaces"},
        {"no-break spaces", "\u00A0\u00A0", "only spaces"},
        {"ideographic space", "\u3000", "only spaces"},
        {"em space and space", "\u2003 ", "only spaces"},
        {"empty", "", "empty"},
        {"a hash", "a#b", "#"},
        {"a line feed", "a\nb", "line break"},
        {"a NUL", std::string("a\0b", 3), "control"},
        {"not UTF-8", "a\xff", "UTF-8"},
        {"16 units", "abcdefghijklmnop", "longer"},
    };
    for (const auto& c : refused) {
        // A fresh string for each row keeps the reason given for one name from satisfying the
        // check on the next.
        std::string why;
        EXPECT_FALSE(CheckPlayerName(c.name, why)) << c.what;
        // A substring search, so the wording around the key words can change without breaking the
        // test.
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    }
}

TEST(PlayerName, VisibleNamesPass) {
    // Several of these sit just inside a limit. Seven emoji and an x make 7 x 2 + 1 = 15 UTF-16
    // units, as many as the fifteen letters, though they take 29 bytes in UTF-8; sixteen letters
    // are refused above. U+FDCF and U+FDF0 border the noncharacters U+FDD0 to U+FDEF, and the
    // variation selector passes here because it follows a heart.
    for (const std::string name : {"Ann", "Ann Lee", " Ann", "Zoë", "李小龍", "مريم", "שרה", "😀😀😀😀😀😀😀x",
                                   "\u2764\uFE0F", "a\u0301", "abcdefghijklmno", "x\uFDCF", "x\uFDF0"}) {
        std::string why;
        EXPECT_TRUE(CheckPlayerName(name, why)) << name << ": " << why;
    }
}

// The name entry tells a name that shows nothing from one that hides something.
TEST(PlayerName, BlankNamesShowNothing) {
    for (const std::string name : {"", " ", "   ", "\u00A0\u3000", "\u200B", "\u200D\u200D", "\uFE0F"})
        EXPECT_TRUE(g::utils::IsBlankPlayerName(name)) << name;
    // Not blank does not mean acceptable: U+202E and U+FEFF draw nothing themselves but count as
    // hiding something, and a space before the cut sequence E5 90 is not blank either, since the
    // broken UTF-8 rules it out.
    for (const std::string name : {" a", "\u202E", "\uFEFF", "A\xFF", " \xE5\x90"})
        EXPECT_FALSE(g::utils::IsBlankPlayerName(name)) << name;
}

}  // namespace
