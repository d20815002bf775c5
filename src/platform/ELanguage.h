// The language codes of the text tables, shared by the device bridge and the text store.
#pragma once

namespace g::txt {

// A member's name is the code in the table's resource name ("loc/loc_zh_tw").
enum class ELanguage : int { en = 0, zh = 1, zh_tw = 2, jp = 3, ko = 4, fr = 5, ru = 6, de = 7, ar = 8 };

}  // namespace g::txt
