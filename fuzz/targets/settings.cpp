// Fuzz target: the game's settings document.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    GameSettings s = GameSettings::FromJson(std::string(reinterpret_cast<const char*>(data), size));
    // Each value comes from the document or is the built-in one; none can exceed the input.
    const GameSettings defaults;
    for (auto [got, built] : {std::pair{&s.AD_SERVER, &defaults.AD_SERVER}, {&s.SCORE_SERVER, &defaults.SCORE_SERVER},
                              {&s.MORE_GAME_URL, &defaults.MORE_GAME_URL}, {&s.taptapId, &defaults.taptapId}})
        fuzz::Check(*got == *built || got->size() <= size, "a setting longer than its document");
    return 0;
}
