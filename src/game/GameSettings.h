// The game's settings: server addresses, store ids and salts, from assets/settings.json
// with the same values compiled in as defaults.
#pragma once

#include <string>
#include <vector>

struct GameSettings {
    std::string taptapId = "48213";
    std::string AD_SERVER = "http://tarnwhistle-games.net:7878";
    std::string SCORE_SERVER = "http://tarnwhistle-games.net:7878";
    std::string fbID = "417296035881264";
    std::string APPLE_ID = "1497730518";
    std::string APPLE_HOST = "https://apps.apple.com";
    std::string MORE_GAME_URL;
    std::string MORE_GAME_MD5_URL;
    // Share and store links: the Android store of the rate link and the maker's page in
    // it, the account named in tweets, the networks' web hosts, and the share pictures on
    // a public image host (every language but Chinese; Chinese ones come from the score
    // server's host).
    std::string TAPTAP_HOST = "https://www.taptap.io";
    std::string taptapDeveloperId = "20514";
    std::string twitterAccount = "@tarnwhistle";
    std::string FACEBOOK_HOST = "https://www.facebook.com";
    std::string TWITTER_HOST = "https://twitter.com";
    std::string VK_HOST = "https://vk.com";
    std::vector<std::string> shareImages = {
        "https://i.imgur.com/tarnwhistle-screen-1.jpg", "https://i.imgur.com/tarnwhistle-screen-2.jpg",
        "https://i.imgur.com/tarnwhistle-screen-3.jpg", "https://i.imgur.com/tarnwhistle-screen-4.jpg"};
    // Digest salts; stored profiles depend on them, so they never change.
    std::string nameSalt = "Tw#nameSalt-2026!q7";
    std::string goldSalt = "Tw#goldSalt:dungeon-gold-ledger/7f3a91c2-5e8b-4d60-b2a4";
    std::string scoreSalt = "Tw#scoreSalt:sent-and-best/2c9d4e7a-18f3-4b5c-a6e0-9d1f";
    std::string postSalt = "Tw#postSalt:leaderboard-upload/a83f5c1e-77b2d9";

    // The settings in force: the file's values over the defaults, read once. A damaged
    // file or a value of the wrong type keeps the default, with a log line.
    static const GameSettings& Get();
    // Parses a settings document; used by Get and by tests.
    static GameSettings FromJson(const std::string& text);
};
