// Fuzz target: a scene-text language file (key=value lines), cut and parsed as the game does.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/GameObject.h"  // the header uses handles of it
#include "text/Localizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto lines = Localizer::SplitLines(text);
    std::map<std::string, std::string> dict;
    Localizer::ParseLines(lines, dict);
    std::size_t total = 0;
    for (const auto& [key, value] : dict) {
        // Keys and values are pieces of the file: trimmed, never joined across lines.
        fuzz::Check(key.find('\n') == std::string::npos && value.find('\n') == std::string::npos,
                    "a key or value holds a line break");
        total += key.size() + value.size();
    }
    fuzz::Check(total <= size, "keys and values hold more than the file");
    return 0;
}
