// Font file lookup with one clear error per missing face.
#include "engine/render/text/FontLocator.h"

#include <array>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace eng {
namespace {
// Remembers the outcome of each face's search, so the resource folders, the disk and the system
// lookup are gone through once per face until Reset. A face with neither a found file nor a failed
// mark has not been tried yet. Both arrays are indexed by the FontFace value, Sans 0 to Cjk 3, so
// a fifth face needs larger arrays.
struct State {
    FontLocator::SystemLookup lookup;
    std::array<std::optional<FontLocator::FontFile>, 4> found;
    std::array<bool, 4> failed{};
};
// Built on the first call, so it is ready even when another static initialiser asks for a font.
State& S() {
    static State s;
    return s;
}
// The error_code overload turns a file system error into false instead of an exception.
bool IsFile(const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}
}  // namespace

// Old outcomes are dropped because a face that failed before may be found by the new lookup.
void FontLocator::SetSystemLookup(SystemLookup lookup) {
    S().lookup = std::move(lookup);
    Reset();
}

void FontLocator::Reset() {
    S().found = {};
    S().failed = {};
}

const char* FontLocator::FaceName(FontFace face) {
    switch (face) {
        case FontFace::Sans: return "Sans";
        case FontFace::SansBold: return "SansBold";
        case FontFace::Mono: return "Mono";
        case FontFace::Cjk: return "Cjk";
    }
    return "Sans";
}

FontLocator::Candidates FontLocator::CandidatesFor(FontFace face) {
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
    switch (face) {
        case FontFace::SansBold:
            return {"fonts/DejaVuSans-Bold.ttf", dejavu + "DejaVuSans-Bold.ttf", "DejaVu Sans:bold", "fonts-dejavu-core"};
        case FontFace::Mono:
            return {"fonts/DejaVuSansMono.ttf", dejavu + "DejaVuSansMono.ttf", "DejaVu Sans Mono", "fonts-dejavu-core"};
        case FontFace::Cjk:
            return {"fonts/wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                    "WenQuanYi Micro Hei:lang=zh-cn", "fonts-wqy-microhei"};
        // Leaves the switch so that Sans and a value outside the enum share the return below.
        case FontFace::Sans:
            break;
    }
    return {"fonts/DejaVuSans.ttf", dejavu + "DejaVuSans.ttf", "DejaVu Sans", "fonts-dejavu-core"};
}

std::optional<FontLocator::FontFile> FontLocator::Locate(FontFace face) {
    State& s = S();
    auto idx = static_cast<size_t>(face);
    if (s.found[idx]) return s.found[idx];
    if (s.failed[idx]) return std::nullopt;
    Candidates c = CandidatesFor(face);
    std::optional<FontFile> font;
    // Exists is asked only once Locate has given no file, so exactly one of `path` and `asset` is
    // filled.
    if (auto file = Resources::Locate(c.resource)) font = FontFile{*file, {}};
    else if (Resources::Exists(c.resource)) font = FontFile{{}, c.resource};
    else if (IsFile(c.packagePath)) font = FontFile{c.packagePath, {}};
    else if (s.lookup) {
        // The answer counts only if it names a regular file; otherwise the face fails like any
        // other.
        auto sys = s.lookup(c.pattern);
        if (sys && IsFile(*sys)) font = FontFile{*sys, {}};
    }
    if (!font) {
        // Later calls return early on this mark, so the error is not logged for every text drawn;
        // a font installed meanwhile is noticed only after Reset.
        s.failed[idx] = true;
        Log::Error(std::string("no font for ") + FaceName(face) + " text: looked for the resource " + c.resource + " (in " +
                   Resources::Access().Describe() + "), for " + c.packagePath + " and for \"" + c.pattern +
                   "\" through fontconfig; install the Debian package " + c.package +
                   ". Text in that face is not drawn.");
        return std::nullopt;
    }
    s.found[idx] = font;
    return font;
}

}  // namespace eng
