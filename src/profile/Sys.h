// The player's profile in the preferences store, guarded by salted digests.
#pragma once

#include <string>
#include <vector>

class Sys {
public:
    // Reads and verifies the profile into Globals; resets it on any mismatch. Returns 1
    // when a stored profile failed on a launch other than the first, else 0.
    static int Load();
    static void SaveName();
    static void SaveSendScore();
    static void SaveCoin(int gold);
    // Stores `val` under `name` only when the key is absent: type 0 integer, 1 float,
    // 2 text; any other type stores the integer 0.
    static void InitLine(const std::string& name, const std::string& val, int type);
    // Snaps `angle` to whole steps of `step` degrees, less a full turn for each completed
    // turn of the unsnapped angle; keeps the sign of `angle`.
    static float StepAngle(float angle, float step);

    // Digit groups of a score text split by spaces, counted from the right ("1234567" ->
    // "1 234 567"); the text is not parsed.
    static std::string NormalizeTextScore(const std::string& score);

    // Sharing and store links. Each builds an address and opens it; nothing is reported.
    // Share pictures: the public host's for every language but Chinese, and the score
    // server's for Chinese; filled from the settings when first used.
    static std::vector<std::string> shareImages;
    static std::vector<std::string> shareImages_cn;
    static std::string GetShareImage();
    static void ShareFacebook(const std::string& appId, const std::string& url, const std::string& title,
                              const std::string& caption, const std::string& description);
    static void ShareVk(const std::string& url, const std::string& title, const std::string& description);
    // The game's page in the Android store; the first use also stores "rate_game_icon".
    static void RateGame();
    // The maker's page in that store; the first use also stores "more_game_icon".
    static void MoreGame();
};
