// The service addresses: built from the settings once, replaced as a whole by --server.
#include "game/ServiceUrls.h"

#include "platform/GameSettings.h"
#include "util/ScoreWire.h"

namespace wire = g::utils::score_wire;

// Keeps one process-wide set of service addresses and hands out its strings. The settings are read
// when Current() is first called, and SetServerBase then overwrites the whole set, so the score,
// ad and catalogue addresses always come from the same source. The getters that return references
// point into that shared set, so a reference held across SetServerBase shows the new text.
struct ServiceUrls::Addresses {
    std::string score, show, add, ad, moreGame, moreGameMd5;

    static Addresses FromSettings() {
        const auto& s = GameSettings::Get();
        return Make(s.SCORE_SERVER, s.AD_SERVER, s.MORE_GAME_URL, s.MORE_GAME_MD5_URL);
    }
    // Trailing slashes go first because the joined paths bring their own: a base ending in "//"
    // loses both.
    static Addresses FromBase(std::string base) {
        while (!base.empty() && base.back() == '/') base.pop_back();
        return Make(base, base, base + "/moregame/games.json", base + "/moregame/games.md5");
    }
    static Addresses Make(const std::string& score, const std::string& ad, const std::string& json,
                          const std::string& md5) {
        return {score, score + wire::kTablePath, score + wire::kUploadPath, ad, json, md5};
    }
};

ServiceUrls::Addresses& ServiceUrls::Current() {
    static Addresses a = Addresses::FromSettings();
    return a;
}

void ServiceUrls::SetServerBase(const std::string& base) {
    Current() = base.empty() ? Addresses::FromSettings() : Addresses::FromBase(base);
}

// The scheme must be lower case and something must follow it. A path after the host passes and
// stays in front of each service's path.
bool ServiceUrls::IsServerBase(const std::string& base) {
    auto scheme = base.find("://");
    if (scheme == std::string::npos) return false;
    std::string s = base.substr(0, scheme);
    if (s != "http" && s != "https") return false;
    std::string rest = base.substr(scheme + 3);
    if (rest.empty() || rest[0] == '/' || rest.find_first_of("?# \t\r\n") != std::string::npos) return false;
    return true;
}

const std::string& ServiceUrls::ScoreServer() { return Current().score; }
const std::string& ServiceUrls::ShowUserStats() { return Current().show; }
const std::string& ServiceUrls::AddUserStats() { return Current().add; }
// Joined on each call, so returned by value, unlike the stored addresses.
std::string ServiceUrls::Rank() { return Current().score + wire::kRankPath; }
const std::string& ServiceUrls::AdServer() { return Current().ad; }
std::string ServiceUrls::AdShow() { return Current().ad + "/ad/show.php"; }
const std::string& ServiceUrls::MoreGameUrl() { return Current().moreGame; }
const std::string& ServiceUrls::MoreGameMd5Url() { return Current().moreGameMd5; }
