// Whether a player's name shows as something: the rule the score server applies, in plain
// standard-library code so the game can refuse such a name before it is sent.
#pragma once

#include <string_view>

namespace util {

enum class NameVisibility {
    Visible,          // at least one visible character, nothing hidden
    Blank,            // empty, or only spaces and invisible characters
    HiddenCharacter,  // holds a direction control, a byte-order mark, a noncharacter or broken UTF-8
};

// UTF-8 in. A name is Blank when no character in it is drawn: spaces of every kind,
// zero-width characters (U+200B..U+200D, U+2060..U+2064), the soft hyphen, the Hangul
// and Mongolian fillers and separators that draw nothing. It has a HiddenCharacter when any
// character can reorder or hide the text around it: bidi controls (U+061C, U+200E, U+200F,
// U+202A..U+202E, U+2066..U+2069), the BOM U+FEFF, noncharacters (U+FDD0..U+FDEF and the
// last two of every plane), or bytes that are not UTF-8. A zero-width joiner inside an
// emoji sequence is allowed: the name still has visible characters.
NameVisibility NameVisibilityProblem(std::string_view utf8);

}  // namespace util
