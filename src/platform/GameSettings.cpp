// Reading assets/settings.json over the compiled-in defaults.
#include "platform/GameSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

// Lays a JSON document over the compiled-in defaults: each known key that holds a string replaces
// its field, so a missing or mistyped key costs only that one setting. Get runs the asset's text
// through the same parser.
GameSettings GameSettings::FromJson(const std::string& text) {
    GameSettings s;
    // With exceptions off, a syntax error comes back as a discarded value; valid JSON that is no
    // object, such as [], is refused as well.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        eng::Log::Warning("settings.json does not parse; using built-in settings");
        return s;
    }
    auto take = [&](const char* key, std::string& field) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_string()) field = it->get<std::string>();
        else eng::Log::Warning(std::string("settings.json: ") + key + " is not a text; using the built-in value");
    };
    take("taptapId", s.taptapId);
    take("AD_SERVER", s.AD_SERVER);
    take("SCORE_SERVER", s.SCORE_SERVER);
    take("fbID", s.fbID);
    take("APPLE_ID", s.APPLE_ID);
    take("APPLE_HOST", s.APPLE_HOST);
    take("MORE_GAME_URL", s.MORE_GAME_URL);
    take("MORE_GAME_MD5_URL", s.MORE_GAME_MD5_URL);
    return s;
}

const GameSettings& GameSettings::Get() {
    // Built on the first call and then kept; a file that gives no text leaves the defaults.
    static const GameSettings settings = [] {
        auto text = eng::Resources::LoadText("settings.json");
        return text ? FromJson(*text) : GameSettings{};
    }();
    return settings;
}
