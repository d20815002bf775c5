// The game's process-wide state: configuration, the profile in memory, launch counters.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

class Menu2D;

class Globals : public eng::Behaviour {
    TW_COMPONENT(Globals)
public:
    // Configuration, fixed when the class is first used. The service addresses are views of
    // ServiceUrls, so --server (applied before the scene is built) reaches them too.
    static const std::string GameTitle;
    static const std::string version;
    static const std::string adv_version;
    static const std::string taptapId;
    static const std::string& AD_SERVER;
    static const std::string& MORE_GAME_URL;
    static const std::string& MORE_GAME_MD5_URL;
    static const std::string& SCORE_SERVER;
    static const std::string& ShowUserStats;
    static const std::string& AddUserStats;
    static const std::string fbID;
    static const std::string APPLE_ID;
    static const std::string APPLE_URL;

    // Run-time state.
    static Menu2D* menu;
    // The profile, kept by the profile subsystem (ProfileState) and shown here by name.
    static std::string& playerName;
    static int& bestScore;
    static int& lastSendedScore;
    static int& nameChanged;
    static int ch;
    static int launchCounter;
    static int rateCounter;

    // Loads and verifies the profile and counts the launch.
    void Awake() override;

    // The folder for the game's local files, ending in "/", created when missing.
    static std::string GetLocalDataPath();
    // Back to the values before the first creation; for tests that relaunch in-process.
    static void ResetRuntimeState();

    void Dump(nlohmann::json& out) const override;
};
