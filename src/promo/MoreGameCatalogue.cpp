// Parsing the catalogue, entry by entry, leaving out what is not well formed.
#include "promo/MoreGameCatalogue.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

const std::vector<std::string>& MoreGameCatalogue::Keys() {
    static const std::vector<std::string> keys = {"id",      "status",  "title_zh", "title_en",
                                                  "desc_zh", "desc_en", "apple_id", "icon"};
    return keys;
}

namespace {

// A key from the network as a log line may show it: printable, and short.
std::string Shown(const std::string& key) {
    constexpr size_t kMaxShown = 40;
    std::string out;
    for (char c : key.substr(0, kMaxShown)) out += (c >= 32 && c < 127) ? c : '?';
    return key.size() > kMaxShown ? out + "..." : out;
}

// Why an entry cannot be listed, or empty when it can.
std::string Fault(const nlohmann::json& entry) {
    if (!entry.is_object()) return "not an object";
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (!it->is_string()) return "\"" + Shown(it.key()) + "\" is not a text";
    for (const std::string& key : MoreGameCatalogue::Keys())
        if (!entry.contains(key)) return "lacks \"" + key + "\"";
    return {};
}

}  // namespace

std::vector<GameEntry> MoreGameCatalogue::Parse(const std::string& text) {
    std::vector<GameEntry> games;
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        eng::Log::Warning("more games: the catalogue is not a JSON array of objects");
        return games;
    }
    for (size_t i = 0; i < doc.size(); ++i) {
        const nlohmann::json& entry = doc[i];
        if (std::string fault = Fault(entry); !fault.empty()) {
            eng::Log::Warning("more games: entry " + std::to_string(i) + " skipped: " + fault);
            continue;
        }
        GameEntry game;
        for (auto it = entry.begin(); it != entry.end(); ++it) game[it.key()] = it->get<std::string>();
        games.push_back(std::move(game));
    }
    return games;
}
