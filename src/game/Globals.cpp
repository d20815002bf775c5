// Globals: configuration from the settings, the profile load and the launch counter.
#include "game/Globals.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Prefs.h"
#include "game/ServiceUrls.h"
#include "platform/GameSettings.h"
#include "profile/Counter.h"
#include "profile/ProfileState.h"
#include "profile/Sys.h"

// Gathers configuration, profile values and launch counters behind one set of static names. The
// configuration is filled during static initialisation from GameSettings and ServiceUrls, and the
// profile names are references into ProfileState, so a write through either side is seen by both.
// Awake then loads the profile through Sys, reads the counters from the stored preferences and
// writes the new launch count back. ResetRuntimeState puts the run-time part back and leaves the
// configuration as it is.
const std::string Globals::GameTitle = "Tarnwhistle";
const std::string Globals::version = "1.0";
const std::string Globals::adv_version = "1.0.1";
const std::string Globals::taptapId = GameSettings::Get().taptapId;
const std::string& Globals::AD_SERVER = ServiceUrls::AdServer();
const std::string& Globals::MORE_GAME_URL = ServiceUrls::MoreGameUrl();
const std::string& Globals::MORE_GAME_MD5_URL = ServiceUrls::MoreGameMd5Url();
const std::string& Globals::SCORE_SERVER = ServiceUrls::ScoreServer();
const std::string& Globals::ShowUserStats = ServiceUrls::ShowUserStats();
const std::string& Globals::AddUserStats = ServiceUrls::AddUserStats();
const std::string Globals::fbID = GameSettings::Get().fbID;
const std::string Globals::APPLE_ID = GameSettings::Get().APPLE_ID;
// APPLE_ID must stay defined above this line: these statics are initialised from top to bottom
// within the source file.
const std::string Globals::APPLE_URL = GameSettings::Get().APPLE_HOST + "/us/app/id" + Globals::APPLE_ID;

Menu2D* Globals::menu = nullptr;
std::string& Globals::playerName = ProfileState::playerName;
int& Globals::bestScore = ProfileState::bestScore;
int& Globals::lastSendedScore = ProfileState::lastSendedScore;
int& Globals::nameChanged = ProfileState::nameChanged;
int Globals::ch = 0;
int Globals::launchCounter = 0;
int Globals::rateCounter = 0;

void Globals::ResetRuntimeState() {
    menu = nullptr;
    // The four profile names are references, so resetting ProfileState resets them too.
    ProfileState::Reset();
    ch = launchCounter = rateCounter = 0;
}

void Globals::Awake() {
    // The menu controller lands with the menu screens; until then there is none to keep.
    menu = nullptr;
    ch = Sys::Load();
    // InitLine runs for both keys before they are read below, and after the profile load.
    Sys::InitLine("SystemCounter", "1", 0);
    Sys::InitLine("RateCounter", "2", 0);
    launchCounter = eng::Prefs::GetInt("SystemCounter");
    rateCounter = eng::Prefs::GetInt("RateCounter");
    launchCounter = Counter::Next(launchCounter);
    // Stored at once, so the next launch counts on from this one. The rate counter is read but not
    // advanced here.
    eng::Prefs::SetInt("SystemCounter", launchCounter);
}

std::string Globals::GetLocalDataPath() {
    std::string path;
    switch (eng::Application::platform()) {
        case eng::RuntimePlatform::Android:
        case eng::RuntimePlatform::IPhonePlayer:
            path = eng::Application::persistentDataPath() + "/tarnwhistle.data/";
            break;
        case eng::RuntimePlatform::WP8Player:
            path = eng::Application::persistentDataPath() + "/Documents/";
            break;
        default:
            path = eng::Application::dataPath() + "/../../tarnwhistle.data/";
            break;
    }
    // Failures of the file system reach the caller as exceptions of std::filesystem.
    if (!std::filesystem::exists(path)) std::filesystem::create_directories(path);
    // The path ends in a slash in each branch, so callers can append a file name directly.
    return path;
}

void Globals::Dump(nlohmann::json& out) const {
    out["playerName"] = playerName;
    out["bestScore"] = bestScore;
    out["lastSendedScore"] = lastSendedScore;
    out["nameChanged"] = nameChanged;
    out["ch"] = ch;
    out["launchCounter"] = launchCounter;
    out["rateCounter"] = rateCounter;
}
