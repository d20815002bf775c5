// Finds the font file of each face: a bundled resource, the Debian font folders, fontconfig.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/text/TextItemizer.h"

namespace eng {

class FontLocator {
public:
    // Asks the system's font service for a family pattern ("DejaVu Sans:bold") and
    // returns a file; the SDL back end installs one built on fontconfig.
    using SystemLookup = std::function<std::optional<std::string>(const std::string& pattern)>;
    static void SetSystemLookup(SystemLookup lookup);

    // Where a face's font is: a file on disk, or a resource that has no file of its own
    // (the Android package's fonts), which is opened from its bytes.
    struct FontFile {
        std::string path;   // a file-system path; empty for a resource in a package
        std::string asset;  // the resource ("fonts/DejaVuSans.ttf") when `path` is empty
        bool operator==(const FontFile&) const = default;
    };
    // The font of `face`, tried in order: the resource "fonts/<file>" (what an Android
    // build bundles), the Debian package folder, the system lookup. Nothing when none
    // exists; the first failure per face is logged with every place tried and the
    // package that provides the font.
    static std::optional<FontFile> Locate(FontFace face);
    // Forgets found files and logged failures (tests change the search path).
    static void Reset();

    // Where Locate looks, in order, for the log message and for tests.
    struct Candidates {
        std::string resource;           // below the resource folders
        std::string packagePath;        // absolute path from the Debian package
        std::string pattern;            // for the system lookup
        std::string package;            // the Debian package to install
    };
    static Candidates CandidatesFor(FontFace face);
    static const char* FaceName(FontFace face);
};

}  // namespace eng
