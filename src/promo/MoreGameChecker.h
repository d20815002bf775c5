// Keeps the more-games catalogue in the cache folder in step with the server's digest file.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"

// The check runs once per process, started by the first checker object created. The
// catalogue is downloaded only when the server's digest text differs from the saved one,
// and the saved digest is replaced only together with a freshly downloaded catalogue.
class MoreGameChecker : public eng::Behaviour {
    TW_COMPONENT(MoreGameChecker)
public:
    // The cache folder, ending in "/"; unset until the first checker starts.
    static std::optional<std::string> LocalPath;
    static std::string appleUrl;
    static std::string appleMd5Url;
    static bool initialized;
    // A usable catalogue is in the cache; only ever turns from false to true.
    static bool HasGames;
    // The addresses are taken from the settings when the class is first used.
    static bool addressesTaken;

    // The cache folder, or nothing with an error line before the first check.
    static std::optional<std::string> GetLocalPath();
    // The cache path of the catalogue file.
    static std::string GetLocalApple();
    // The cache path of the digest file.
    static std::string GetLocalMd5();
    // The two files' names in the cache folder.
    static std::string CatalogueName();
    static std::string DigestName();
    // Names used when an address's last segment is not a plain file name.
    static constexpr const char* kCatalogueName = "games.json";
    static constexpr const char* kDigestName = "games.md5";

    void Awake() override;
    eng::Routine StartCheck();

    // Back to the state before the first check, with the two addresses a later checker
    // uses instead of the settings'; for tests that start again in-process.
    static void ResetForTests(const std::string& catalogueUrl, const std::string& digestUrl);
    void Dump(nlohmann::json& out) const override;
};
