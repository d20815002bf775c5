// The catalogue check: digest first, the catalogue only when the digest changed.
#include "promo/MoreGameChecker.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "game/Globals.h"
#include "promo/CacheFileName.h"
#include "promo/CacheFolder.h"

// Finds out whether there is a more-games catalogue to show and keeps the cached copy up to date.
// Awake takes the addresses, prepares the folder and starts StartCheck, which compares the
// server's digest with the saved one and downloads the catalogue only if they differ. All the
// state is static and so shared between components; the outcome is read from HasGames, and the
// folder from GetLocalPath once Awake has set it.
std::optional<std::string> MoreGameChecker::LocalPath;
std::string MoreGameChecker::appleUrl;
std::string MoreGameChecker::appleMd5Url;
bool MoreGameChecker::initialized = false;
bool MoreGameChecker::HasGames = false;
bool MoreGameChecker::addressesTaken = false;

// When the address yields no plain name, the fixed name stands in, so the cache file still has
// one.
std::string MoreGameChecker::CatalogueName() { return CacheFileName::FromUrl(appleUrl).value_or(kCatalogueName); }
std::string MoreGameChecker::DigestName() { return CacheFileName::FromUrl(appleMd5Url).value_or(kDigestName); }

std::optional<std::string> MoreGameChecker::GetLocalPath() {
    // This only logs; the caller still gets an empty optional and has to test it.
    if (!LocalPath) eng::Log::Error("You need use 'MoreGameChecker' to check first!");
    return LocalPath;
}

std::string MoreGameChecker::GetLocalApple() {
    // The folder already ends with a slash. Before Awake sets it, the result is the bare file
    // name.
    return LocalPath.value_or("") + CatalogueName();
}

std::string MoreGameChecker::GetLocalMd5() {
    return LocalPath.value_or("") + DigestName();
}

void MoreGameChecker::Awake() {
    // The flag is static, so a second component or a reloaded scene does not start another check.
    if (initialized) return;
    initialized = true;
    HasGames = false;
    // Addresses given through ResetForTests set this flag too, so they are not replaced here.
    if (!addressesTaken) {
        addressesTaken = true;
        appleUrl = Globals::MORE_GAME_URL;
        appleMd5Url = Globals::MORE_GAME_MD5_URL;
    }
    std::string folder;
    try {
        folder = Globals::GetLocalDataPath() + "moregame/";
        // These filesystem calls throw on failure, hence the try block.
        if (!std::filesystem::is_directory(folder)) std::filesystem::create_directories(folder);
    } catch (const std::filesystem::filesystem_error& e) {
        // No folder, no cache and no catalogue: the button stays hidden, the game goes on.
        eng::Log::Warning(std::string("more games: no cache folder: ") + e.what());
        // `initialized` stays true and LocalPath stays empty, so later Awake calls do not try
        // again.
        return;
    }
    LocalPath = folder;
    StartCoroutine(StartCheck(), "StartCheck");
}

eng::Routine MoreGameChecker::StartCheck() {
    const std::string folder = LocalPath.value_or("");
    const std::string catalogue = GetLocalApple();
    const std::string digest = GetLocalMd5();
    std::string saved;
    const bool cached = CacheFolder::Exists(catalogue);
    // A digest counts only beside its catalogue; otherwise a lost catalogue could pass for the
    // latest one and never be fetched.
    if (cached && CacheFolder::Exists(digest)) saved = CacheFolder::Read(digest).value_or("");

    eng::HttpClient* http = eng::HttpClient::Current();
    if (!http) {
        // When the server cannot be asked, an earlier catalogue is still good enough to show.
        if (cached) HasGames = true;
        eng::Log::Write("check md5 failed: no HTTP client");
        co_return;
    }
    auto md5 = http->Get(appleMd5Url);
    co_await eng::WaitForTransfer{md5};
    if (!md5->success()) {
        if (cached) HasGames = true;
        eng::Log::Write("check md5 failed: " + md5->error());
        co_return;
    }
    // `saved` is filled only when the catalogue exists, so a match with it means the cached copy
    // can be used as it stands.
    if (md5->text() == saved) {
        HasGames = true;
        eng::Log::Write("allreay the latest! No need to update!");
        co_return;
    }
    const std::string fresh = md5->bytes();
    auto games = http->Get(appleUrl);
    co_await eng::WaitForTransfer{games};
    if (games->success()) {
        // The catalogue first: a digest never vouches for a catalogue that is not there.
        if (CacheFolder::Write(folder, CatalogueName(), games->bytes()) &&
            CacheFolder::Write(folder, DigestName(), fresh)) {
            // Reached only after both writes succeed. If the catalogue's write fails, the digest
            // is not written, so the old digest stays and the next check downloads again.
            HasGames = true;
            eng::Log::Write("MoreGame check done!");
        }
    } else {
        eng::Log::Write("more games: catalogue download failed: " + games->error());
    }
    // An earlier catalogue still counts after a failed download or write.
    if (cached) HasGames = true;
}

void MoreGameChecker::ResetForTests(const std::string& catalogueUrl, const std::string& digestUrl) {
    LocalPath.reset();
    appleUrl = catalogueUrl;
    appleMd5Url = digestUrl;
    // Makes the next Awake keep the two addresses given here instead of reading Globals.
    addressesTaken = true;
    // Lets the next Awake run the check again. Files already in the cache folder are not removed,
    // so they can still affect that check.
    initialized = false;
    HasGames = false;
}

void MoreGameChecker::Dump(nlohmann::json& out) const {
    out["initialized"] = initialized;
    out["HasGames"] = HasGames;
}
