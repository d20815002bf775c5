// The game's run-time settings: server addresses and store ids, from assets/settings.json
// with the same values compiled in as defaults. The digest salts are not among them: they
// are build-time settings (config/salts.cmake), so editing a file cannot forge a profile.
#pragma once

#include <string>

struct GameSettings {
    std::string taptapId = "48213";
    std::string AD_SERVER = "http://127.0.0.1:7878";
    std::string SCORE_SERVER = "http://127.0.0.1:7878";
    std::string fbID = "417296035881264";
    std::string APPLE_ID = "1497730518";
    std::string APPLE_HOST = "https://apps.apple.com";
    std::string MORE_GAME_URL = "http://127.0.0.1:7878/moregame/games.json";
    std::string MORE_GAME_MD5_URL = "http://127.0.0.1:7878/moregame/games.md5";

    // The settings in force: the file's values over the defaults, read once. A damaged
    // file or a value of the wrong type keeps the default, with a log line.
    static const GameSettings& Get();
    // Parses a settings document; used by Get and by tests.
    static GameSettings FromJson(const std::string& text);
};
