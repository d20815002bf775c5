// Fuzz target: the more-games catalogue as the server (or a damaged cache) hands it over.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "promo/MoreGameCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto games = MoreGameCatalogue::Parse(text);
    // Every listed game carries every key, and nothing is longer than the document.
    for (const GameEntry& game : games) {
        for (const std::string& key : MoreGameCatalogue::Keys()) fuzz::Check(game.count(key) == 1, "an entry lacks a key");
        for (const auto& [key, value] : game) fuzz::Check(key.size() + value.size() <= size, "an entry longer than its document");
    }
    fuzz::Check(games.size() <= size / 2, "more games than the document has room for");
    return 0;
}
