// Names of the environmental reverb presets and the lenient lookup by name.
#include "engine/audio/ReverbPreset.h"

#include <cctype>
#include <string>

namespace eng {
namespace {

// Keeps one display name per preset and converts both ways between enum and text. The enum value
// is the index into this table, so names must stay in enum order. Parsing squashes the input and
// each table name to the same bare form before comparing them.
constexpr const char* kNames[kReverbPresetCount] = {
    "generic", "padded cell", "room", "bathroom", "living room", "stone room", "auditorium",
    "concert hall", "cave", "arena", "hangar", "carpeted hallway", "hallway", "stone corridor",
    "alley", "forest", "city", "mountains", "quarry", "plain", "parking lot", "sewer pipe",
    "underwater", "drugged", "dizzy", "psychotic",
};

std::string Squash(std::string_view name) {
    std::string out;
    for (char c : name)
        if (c != ' ' && c != '_' && c != '-') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

}  // namespace

const char* ReverbPresetName(ReverbPreset preset) {
    // Values cast from outside the enum, such as -1 or 26, give "unknown" instead of reading past
    // the table.
    int i = static_cast<int>(preset);
    return i >= 0 && i < kReverbPresetCount ? kNames[i] : "unknown";
}

std::optional<ReverbPreset> ParseReverbPreset(std::string_view name) {
    const std::string wanted = Squash(name);
    // Input made only of separators, such as "_ -", squashes to nothing and is refused here.
    if (wanted.empty()) return std::nullopt;
    for (int i = 0; i < kReverbPresetCount; ++i)
        if (Squash(kNames[i]) == wanted) return static_cast<ReverbPreset>(i);
    return std::nullopt;
}

}  // namespace eng
