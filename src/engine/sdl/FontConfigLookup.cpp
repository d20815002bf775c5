// fontconfig matching for the font locator; Android has no fontconfig and ships its fonts.
#include "engine/sdl/FontConfigLookup.h"

#if !defined(__ANDROID__)
#include <fontconfig/fontconfig.h>
#endif

#include "engine/render/text/FontLocator.h"

namespace eng {

// FcFontMatch returns the nearest installed font rather than failing on an unknown name, so a
// different family can come back; the language is the one thing checked afterwards.
std::optional<std::string> FontConfigLookup::Find(const std::string& pattern) {
#if defined(__ANDROID__)
    (void)pattern;
    return std::nullopt;
#else
    if (!FcInit()) return std::nullopt;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return std::nullopt;
    FcChar8* lang = nullptr;
    std::string wantLang;
    // Read before the substitutions below, which can add the locale's languages and make a plain
    // pattern look as if it demanded one. The copy is needed because the string belongs to the
    // pattern, destroyed before the check.
    if (FcPatternGetString(pat, FC_LANG, 0, &lang) == FcResultMatch && lang)
        wantLang = reinterpret_cast<const char*>(lang);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!match) return std::nullopt;
    std::optional<std::string> out;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        bool covers = true;
        FcLangSet* langs = nullptr;
        if (!wantLang.empty())
            covers = FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch && langs &&
                     FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(wantLang.c_str())) != FcLangDifferentLang;
        if (covers) out = std::string(reinterpret_cast<const char*>(file));
    }
    FcPatternDestroy(match);
    return out;
#endif
}

void FontConfigLookup::Install() { FontLocator::SetSystemLookup(&FontConfigLookup::Find); }

}  // namespace eng
