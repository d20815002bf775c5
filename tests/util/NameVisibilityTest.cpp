// The name rule the game shares with the server: names that show nothing or hide something.
#include <gtest/gtest.h>

#include "util/NameVisibility.h"

namespace {

using util::NameVisibility;

// Hiding something outranks showing nothing: an Arabic letter mark alone draws nothing, yet must
// come back as HiddenCharacter, not Blank. Zero-width joiners depend on what surrounds them: two
// alone are Blank, while one between two emoji leaves the name Visible.
TEST(NameVisibility, NamesThatShowNothingOrHideSomethingAreTold) {
    struct Case {
        const char* what;
        // Names are spelled as UTF-8 bytes so that malformed input can sit beside valid text: E5
        // 90 in the cut row is the first two bytes of the three-byte E5 90 8D in the CJK row.
        // Where "Ann" follows an escape the literal is split in two, because a \x escape takes in
        // the hex digits after it and would swallow the A.
        std::string name;
        NameVisibility want;
    } cases[] = {
        {"plain", "Ann", NameVisibility::Visible},
        {"spaces inside", " Ann Lee ", NameVisibility::Visible},
        {"Cyrillic", "\xD0\x96\xD0\xB5\xD0\xBD\xD1\x8F", NameVisibility::Visible},
        {"Arabic", "\xD8\xB9\xD9\x84\xD9\x8A", NameVisibility::Visible},
        {"CJK", "\xE5\x90\x8D\xE5\x89\x8D", NameVisibility::Visible},
        {"an emoji joined by ZWJ", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", NameVisibility::Visible},
        {"empty", "", NameVisibility::Blank},
        {"spaces", "   ", NameVisibility::Blank},
        {"no-break and ideographic spaces", "\xC2\xA0\xE3\x80\x80", NameVisibility::Blank},
        {"zero-width space", "\xE2\x80\x8B", NameVisibility::Blank},
        {"zero-width joiners", "\xE2\x80\x8D\xE2\x80\x8D", NameVisibility::Blank},
        {"word joiner and soft hyphen", "\xE2\x81\xA0\xC2\xAD", NameVisibility::Blank},
        {"Hangul filler", "\xE3\x85\xA4", NameVisibility::Blank},
        {"a variation selector alone", "\xEF\xB8\x8F", NameVisibility::Blank},
        {"right-to-left override", "Ann\xE2\x80\xAE", NameVisibility::HiddenCharacter},
        {"left-to-right mark", "\xE2\x80\x8E" "Ann", NameVisibility::HiddenCharacter},
        {"isolate", "\xE2\x81\xA6x\xE2\x81\xA9", NameVisibility::HiddenCharacter},
        {"Arabic letter mark", "\xD8\x9C", NameVisibility::HiddenCharacter},
        {"byte-order mark", "\xEF\xBB\xBF" "Ann", NameVisibility::HiddenCharacter},
        {"noncharacter U+FDD0", "A\xEF\xB7\x90", NameVisibility::HiddenCharacter},
        {"noncharacter U+FFFF", "A\xEF\xBF\xBF", NameVisibility::HiddenCharacter},
        {"noncharacter U+1FFFE", "A\xF0\x9F\xBF\xBE", NameVisibility::HiddenCharacter},
        {"broken UTF-8", "A\xFF", NameVisibility::HiddenCharacter},
        {"cut sequence", "A\xE5\x90", NameVisibility::HiddenCharacter},
        {"overlong", "\xC0\xAF", NameVisibility::HiddenCharacter},
        {"surrogate", "\xED\xA0\x80", NameVisibility::HiddenCharacter},
    };
    // The label goes into the failure message instead of the name, which may print as nothing or
    // be broken UTF-8.
    for (const Case& c : cases) EXPECT_EQ(util::NameVisibilityProblem(c.name), c.want) << c.what;
}

}  // namespace
